// Serves a folder on localhost (the web build, build/web/). Usage:
//   node tools/browser/serve.js DIR [PORT]      PORT 0 or none: any free port
// Prints "serving DIR at http://127.0.0.1:PORT/vorn.html" once it listens. Only files under
// DIR are served; nothing is cached, so a rebuilt page is seen at the next load.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

function start(dir, port, onListen) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end('outside the served folder');
      return;
    }
    if (url.pathname === '/') file = path.join(root, 'vorn.html');
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('not found: ' + url.pathname);
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      res.end(body);
    });
  });
  server.listen(port, '127.0.0.1', () => onListen(server, server.address().port));
  return server;
}

module.exports = {start};

if (require.main === module) {
  const dir = process.argv[2];
  const port = Number(process.argv[3] || 0);
  if (!dir || !fs.existsSync(path.join(dir, 'vorn.html'))) {
    console.error(`serve: ${dir || '(no folder)'} has no vorn.html; build it with tools/web`);
    process.exit(2);
  }
  start(dir, port, (_, p) => console.log(`serving ${dir} at http://127.0.0.1:${p}/vorn.html`));
}
