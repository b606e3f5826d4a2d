# The program for the browser: Qt's finaliser adds what a Qt program for WebAssembly links with
# (its runtime methods and memory settings) and copies Qt's loader, qtloader.js, beside it.
# tools/build-web.sh makes the page around it.
set_target_properties(vantrel PROPERTIES QT_WASM_INITIAL_MEMORY "32MB")
qt_finalize_target(vantrel)
