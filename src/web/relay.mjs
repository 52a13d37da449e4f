// The classroom's relay: serves the student's page and the board from one origin on the teacher's
// machine, and passes the claims of the open challenge live from the students' pages to the board.
// It serves the site's pages and their scripts and nothing else, takes only claims of its challenge
// below a size cap, and lets only this machine watch the board.
// Usage: node relay.mjs SITE NPM CHALLENGE [PORT [HOST]]; CHALLENGE is the challenge's link or its
// packed form. Prints the address students open, then serves until stopped.
import { readdirSync, readFileSync } from 'node:fs';
import http from 'node:http';
import { createRequire } from 'node:module';
import { extname, join, resolve } from 'node:path';
import { inflateRawSync } from 'node:zlib';

const [site, npm, given, port = '8080', host = '0.0.0.0'] = process.argv.slice(2);
const { WebSocketServer } = createRequire(join(resolve(npm), 'package.json'))('ws');

// As the page caps a claim file; the board keeps this many claims at most.
const ClaimLimit = 64 * 1024;
const ClaimsKept = 2000;
const ChallengeLimit = 500;
const Types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css' };

function challengeOf(packed) {
  if (typeof packed !== 'string' || packed.length > ChallengeLimit || !/^[A-Za-z0-9_-]+$/.test(packed))
    return undefined;
  try {
    return JSON.stringify(JSON.parse(inflateRawSync(Buffer.from(packed, 'base64url'), { maxOutputLength: 4096 }).toString('utf8')));
  } catch {
    return undefined;
  }
}

const packed = given.includes('#challenge=') ? new URLSearchParams(given.split('#')[1]).get('challenge') : given;
const challenge = challengeOf(packed);
if (challenge === undefined) {
  console.error('classroom-relay: that is no challenge: give its link or the text after #challenge=');
  process.exit(2);
}

// Every file it serves, read once: the site's pages, scripts and style, and what they vendor.
const files = new Map();
for (const folder of ['', 'vendor'])
  for (const name of readdirSync(join(site, folder)))
    if (name in Types || extname(name) in Types)
      files.set(`/${folder ? `${folder}/` : ''}${name}`, { body: readFileSync(join(site, folder, name)), type: Types[extname(name)] });
files.delete('/minebots-page.html');

const start = `index.html#challenge=${packed}&relay=1`;
const server = http.createServer((request, response) => {
  const path = new URL(request.url, 'http://relay').pathname;
  if (request.method !== 'GET' && request.method !== 'HEAD') {
    response.writeHead(405, { Allow: 'GET, HEAD' }).end();
  } else if (path === '/') {
    response.writeHead(302, { Location: `/${start}` }).end();
  } else if (files.has(path)) {
    const { body, type } = files.get(path);
    response.writeHead(200, { 'Content-Type': type, 'Content-Length': body.length, 'X-Content-Type-Options': 'nosniff' });
    response.end(request.method === 'HEAD' ? undefined : body);
  } else {
    response.writeHead(404).end();
  }
});

const claims = [];
const boards = new Set();
const loopback = (address) => address === '127.0.0.1' || address === '::1' || address === '::ffff:127.0.0.1';
// Pages of this origin only: another site open in a student's browser sends nothing here.
const sockets = new WebSocketServer({
  server,
  maxPayload: ClaimLimit,
  verifyClient: ({ origin, req }) => origin === `http://${req.headers.host}`
    && (req.url === '/claims' || (req.url === '/board' && loopback(req.socket.remoteAddress))),
});

function claimProblem(text) {
  let claim;
  try {
    claim = JSON.parse(text);
  } catch {
    return 'not a claim: it is not JSON';
  }
  if (claim?.format !== 'minebots-claim')
    return 'not a claim';
  if (challengeOf(claim.challenge) !== challenge)
    return 'a claim of another challenge than the open one';
  if (claims.length >= ClaimsKept)
    return `the board holds ${ClaimsKept} claims already`;
  return '';
}

sockets.on('connection', (socket, request) => {
  // A message past the cap closes its socket (1009); the relay goes on.
  socket.on('error', () => {});
  if (request.url === '/board') {
    boards.add(socket);
    for (const claim of claims)
      socket.send(claim);
    socket.on('close', () => boards.delete(socket));
    socket.on('message', () => socket.close(1008, 'the board only listens'));
    return;
  }
  socket.on('message', (data, binary) => {
    const text = binary ? '' : data.toString('utf8');
    const problem = binary ? 'not a claim: binary' : claimProblem(text);
    socket.send(JSON.stringify(problem ? { refused: problem } : { received: true }));
    if (problem)
      return;
    claims.push(text);
    for (const board of boards)
      board.send(text);
  });
});

server.listen(Number(port), host, () => {
  const { port: bound } = server.address();
  console.log(`Students open http://TEACHER:${bound}/ (TEACHER: this machine's address in the room's network).`);
  console.log(`The board: http://localhost:${bound}/class.html#challenge=${packed}&relay=1`);
});
