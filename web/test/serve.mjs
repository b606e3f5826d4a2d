// dist/web served on 127.0.0.1 for the browser tests, as a plain static server serves it: each
// file as it is, with its type and no compression. What it serves may change while it runs:
// `serve(folder)`, or `serve(serving)` with an object the test changes between visits:
//   folder        the folder served;
//   lastModified  a date: sent as Last-Modified, with 304 answers to If-Modified-Since, as static
//                 servers give (none when unset);
//   cacheControl  sent as Cache-Control (none when unset, as python3 -m http.server);
//   offline       true: every request's connection is dropped unanswered, as where the network
//                 is gone (the server keeps its address, so that it can come back);
//   compress      'br' or 'gzip': a file's precompressed copy beside it (.br, .gz), sent with
//                 Content-Encoding where the browser takes that encoding, as a server configured
//                 for them sends it (nginx's brotli_static and gzip_static); none when unset.
// Every address asked for is kept in `requests`, with the status it was answered with in
// `answers` ({ url, method, status }), and every answer's body in `sent` (its address, method, bytes and
// encoding); `stop()` closes the server and every open connection, so that the next request
// finds no network (the visitor who is offline).
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

export async function serve(what) {
    const serving = typeof what === 'string' ? { folder: what } : what;
    const requests = [];
    const answers = [];
    const sent = [];
    const server = http.createServer((request, response) => {
        if (serving.offline) {
            request.socket.destroy();
            return;
        }
        requests.push(request.url);
        response.on('finish', () => answers.push({ url: request.url, method: request.method, status: response.statusCode }));
        const url = new URL(request.url, 'http://127.0.0.1');
        const { folder } = serving;
        const file = path.join(folder, decodeURIComponent(url.pathname).replace(/\/$/, '/index.html'));
        if (!file.startsWith(folder)) {
            response.writeHead(403).end();
            return;
        }
        let body;
        try {
            body = readFileSync(file);
        } catch {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' };
        const encoding = serving.compress;
        if (encoding && String(request.headers['accept-encoding'] ?? '').includes(encoding)) {
            try {
                body = readFileSync(`${file}.${encoding === 'gzip' ? 'gz' : encoding}`);
                headers['Content-Encoding'] = encoding;
            } catch {
                // no copy: the file as it is
            }
            headers.Vary = 'Accept-Encoding';
        }
        if (serving.cacheControl) {
            headers['Cache-Control'] = serving.cacheControl;
        }
        if (serving.lastModified) {
            const modified = new Date(Math.floor(serving.lastModified.getTime() / 1000) * 1000);
            headers['Last-Modified'] = modified.toUTCString();
            const since = Date.parse(request.headers['if-modified-since'] ?? '');
            if (since >= modified.getTime()) {
                response.writeHead(304, headers).end();
                return;
            }
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === 'HEAD' ? undefined : body);
        sent.push({ url: request.url, method: request.method,
            bytes: request.method === 'HEAD' ? 0 : body.length, encoding: headers['Content-Encoding'] });
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        origin: `http://127.0.0.1:${server.address().port}`,
        requests,
        answers,
        sent,
        stop() {
            server.close();
            server.closeAllConnections();
        },
    };
}
