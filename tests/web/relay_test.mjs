// The classroom's relay on loopback: what it serves and refuses, the claims it passes on and those it
// does not, and a student's claim arriving live on the board in chromium. Run by scripts/test with
// MINEBOTS_SITE and MINEBOTS_NPM (the site's npm folder) set.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { after, before, test } from 'node:test';
import { newPage, openTestBrowser } from './browser.mjs';

const site = resolve(process.env.MINEBOTS_SITE);
const npm = resolve(process.env.MINEBOTS_NPM);
const { WebSocket } = createRequire(join(npm, 'package.json'))('ws');
const challenge = { title: 'Relayed', settings: { iNumTicks: '100', iNumSweepers: '7' }, bounds: { dMutationRate: [0.02, 0.3] }, seeds: ['5'], budget: 3 };
const pack = (value) => deflateRawSync(JSON.stringify(value)).toString('base64url');
const packed = pack(challenge);

let relay;
let origin;
let browser;
let close;

before(async () => {
  relay = spawn(process.execPath, [resolve('src/web/relay.mjs'), site, npm, `http://x/index.html#challenge=${packed}`, '0', '127.0.0.1'],
    { stdio: ['ignore', 'pipe', 'inherit'] });
  let printed = '';
  for await (const part of relay.stdout) {
    printed += part;
    const port = /localhost:(\d+)\//.exec(printed)?.[1];
    if (port) {
      origin = `http://127.0.0.1:${port}`;
      break;
    }
  }
  ({ browser, close } = await openTestBrowser(site, 'relay'));
});
after(async () => {
  relay.kill();
  await close();
});

// A socket whose messages queue from its first: the relay may send in the packet that opens it,
// before a listener added once it is open would hear.
function connect(path, headers = { Origin: origin }) {
  const socket = new WebSocket(`${origin.replace('http', 'ws')}${path}`, { headers });
  const queue = [];
  const waiting = [];
  socket.on('message', (data) => (waiting.length > 0 ? waiting.shift()(String(data)) : queue.push(String(data))));
  const next = () => (queue.length > 0 ? Promise.resolve(queue.shift()) : new Promise((done) => waiting.push(done)));
  return new Promise((done) => {
    socket.on('open', () => done({ socket, opened: true, next, queue }));
    socket.on('error', () => done({ socket, opened: false, next, queue }));
  });
}

const answer = async (connection) => JSON.parse(await connection.next());

test('it serves the pages and their scripts and nothing else', async () => {
  const start = await fetch(`${origin}/`, { redirect: 'manual' });
  assert.equal(start.status, 302);
  assert.equal(start.headers.get('location'), `/index.html#challenge=${packed}&relay=1`);
  for (const path of ['/index.html', '/class.html', '/page.js', '/engine.js', '/vendor/uqr.mjs', '/page.css'])
    assert.equal((await fetch(`${origin}${path}`)).status, 200, path);
  for (const path of ['/docs/index.html', '/minebots-page.html', '/../../etc/passwd', '/%2e%2e/relay.mjs', '/vendor', '/nothing.js'])
    assert.equal((await fetch(`${origin}${path}`)).status, 404, path);
  assert.equal((await fetch(`${origin}/index.html`, { method: 'POST' })).status, 405);
});

test('it passes on claims of the open challenge only, capped in size, from its own origin', async () => {
  const board = await connect('/board');
  assert.equal(board.opened, true);
  const student = await connect('/claims');
  const claim = JSON.stringify({ format: 'minebots-claim', version: 1, challenge: packed, name: 'Ada' });
  student.socket.send(claim);
  assert.deepEqual(await answer(student), { received: true });
  assert.equal(await board.next(), claim);
  for (const [sent, refused] of [
    [JSON.stringify({ format: 'minebots-claim', challenge: pack({ ...challenge, budget: 4 }) }), 'a claim of another challenge than the open one'],
    ['<script>', 'not a claim: it is not JSON'],
    [JSON.stringify({ challenge: packed }), 'not a claim'],
  ]) {
    student.socket.send(sent);
    assert.deepEqual(await answer(student), { refused });
  }
  student.socket.send(Buffer.from([1, 2, 3]), { binary: true });
  assert.deepEqual(await answer(student), { refused: 'not a claim: binary' });
  const closed = new Promise((done) => student.socket.on('close', (code) => done(code)));
  student.socket.send('x'.repeat(65 * 1024));
  assert.equal(await closed, 1009);
  assert.deepEqual(board.queue, [], 'the refused claims are not passed on');

  // A board that comes later gets what came before.
  const later = await connect('/board');
  assert.equal(await later.next(), claim);
  for (const [path, headers] of [['/claims', { Origin: 'http://elsewhere.example' }], ['/claims', {}], ['/other', { Origin: origin }]])
    assert.equal((await connect(path, headers)).opened, false, `${path} ${JSON.stringify(headers)}`);
  board.socket.close();
  later.socket.close();
});

test('a student\'s claim on the relay\'s page arrives live on the board, which accepts it', async () => {
  const board = await newPage(browser, 1200, 900);
  await board.goto(`${origin}/class.html#challenge=${packed}&relay=1`, { waitUntil: 'load' });
  await board.waitForFunction(() => /live from the relay/.test(document.getElementById('board-live').textContent));
  const page = await newPage(browser, 1200, 900);
  await page.goto(`${origin}/`, { waitUntil: 'load' });
  await page.waitForFunction(() => /generation/.test(document.getElementById('status').textContent));
  await page.type('#student-name', 'Grace');
  await page.click('[data-action="fast"]');
  await page.waitForFunction(() => /^Paused · fast mode · generation 3 /.test(document.getElementById('status').textContent));
  await page.click('#claim');
  await page.waitForFunction(() => /board has your claim/.test(document.getElementById('claim-message').textContent));
  // A page in the background draws no frames, which the waits poll by.
  await board.bringToFront();
  await board.waitForFunction(() => /^\d+ accepted, \d+ rejected$/.test(document.getElementById('board-status').textContent)
    && document.querySelector('#ranking tbody tr') !== null);
  assert.equal(await board.$eval('#ranking tbody tr td:nth-child(2)', (cell) => cell.textContent), 'Grace');
  assert.deepEqual([...page.errors, ...board.errors], []);
});
