// dist/web served on 127.0.0.1 for the browser tests, as a plain static server serves it: each
// file as it is, with its type, no compression and no cache headers. Every address asked for is
// kept in `requests`; `stop()` closes the server and every open connection, so that the next
// request finds no network (the visitor who is offline).
import { readFileSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
    '.wasm': 'application/wasm', '.css': 'text/css', '.png': 'image/png',
    '.webmanifest': 'application/manifest+json', '.txt': 'text/plain; charset=utf-8' };

export async function serve(dist) {
    const requests = [];
    const server = http.createServer((request, response) => {
        requests.push(request.url);
        const url = new URL(request.url, 'http://127.0.0.1');
        const file = path.join(dist, decodeURIComponent(url.pathname).replace(/\/$/, '/index.html'));
        if (!file.startsWith(dist)) {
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
        response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
        response.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return {
        origin: `http://127.0.0.1:${server.address().port}`,
        requests,
        stop() {
            server.close();
            server.closeAllConnections();
        },
    };
}
