# The parts of Qt's base module that the program never uses, left out of the static Qt builds
# for other platforms (windows/build-qt.sh, web/build-qt.sh). Sourced; sets program_qt_features.
# shellcheck disable=SC2034
program_qt_features=(
    -no-icu
    -no-feature-sql -no-feature-network -no-feature-printsupport -no-feature-xml
    -no-feature-concurrent -no-feature-tabletevent
    # Core: time zones, other processes and what they share, XML streams (which the browser's
    # Qt 6.8 keeps: web/build-qt.sh), file watching.
    -no-feature-timezone -no-feature-sharedmemory
    -no-feature-systemsemaphore -no-feature-xmlstream -no-feature-filesystemwatcher
    # Gui: image formats beyond PNG, BMP and XPM (the styles' own pictures), documents, the
    # tray and the session.
    -no-feature-gif -no-feature-ico -no-feature-jpeg -no-feature-imageformat_ppm
    -no-feature-imageformat_xbm -no-feature-movie -no-feature-pdf -no-feature-textodfwriter
    -no-feature-textmarkdownreader -no-feature-textmarkdownwriter -no-feature-systemtrayicon
    -no-feature-sessionmanager -no-feature-undocommand
    # Widgets: styles and controls the window and its message box do not have.
    -no-feature-filedialog -no-feature-fontdialog -no-feature-colordialog
    -no-feature-progressdialog -no-feature-errormessage -no-feature-wizard
    -no-feature-calendarwidget -no-feature-datetimeedit -no-feature-textbrowser
    -no-feature-splashscreen -no-feature-lcdnumber -no-feature-dial -no-feature-toolbox
    -no-feature-fontcombobox -no-feature-keysequenceedit -no-feature-columnview
    -no-feature-datawidgetmapper -no-feature-undoview -no-feature-syntaxhighlighter
    -no-feature-tablewidget -no-feature-treewidget
)
