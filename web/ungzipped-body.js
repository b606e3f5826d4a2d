// A response's body as a stream, decompressed when it is still gzip: the copy of a file as a
// plain server sends it, or as the service worker keeps it. Its first byte says which: gzip
// begins with 0x1f, a .wasm with 0 and a script with text (a server that sends the .gz with
// Content-Encoding: gzip has had the browser decompress it already). Gives {body, gzip}.
// Shared by the page (page.js) and its service worker (sw.js): web/lay-out.sh writes it into
// each where it says "@UNGZIPPED_BODY@".
function ungzippedBody(stream) {
    const reader = stream.getReader();
    return reader.read().then(function (first) {
        const body = new ReadableStream({
            start(controller) {
                if (first.done) {
                    controller.close();
                } else {
                    controller.enqueue(first.value);
                }
            },
            pull(controller) {
                return reader.read().then(function (chunk) {
                    if (chunk.done) {
                        controller.close();
                    } else {
                        controller.enqueue(chunk.value);
                    }
                });
            },
            cancel(reason) {
                return reader.cancel(reason);
            },
        });
        const gzip = !first.done && first.value.byteLength > 0 && first.value[0] === 0x1f;
        return {body: gzip ? body.pipeThrough(new DecompressionStream('gzip')) : body, gzip: gzip};
    });
}
