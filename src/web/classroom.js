// A class's exercise: the teacher's challenge, each student's claim, and the rules a claim keeps.
// Both travel as JSON, deflated into a link's fragment; a claim also as a file. Everything here is
// outside input until checked, and whatever it says is only ever shown as text.
import { packText, unpackText } from './run_link.js';

// A QR code at level M read from the back of a room holds no more.
export const ChallengeLinkLimit = 500;
export const ClaimFileLimit = 64 * 1024;
const ClaimLinkLimit = 32 * 1024;
const TitleLimit = 80;
const NameLimit = 60;
const SeedLimit = 20;

const isObject = (value) => typeof value === 'object' && value !== null && !Array.isArray(value);
const isText = (value, limit) => typeof value === 'string' && value.length <= limit;
const isSeed = (value) => typeof value === 'string' && /^\d{1,20}$/.test(value);

// The challenge of {title, settings, bounds, seeds, budget}: settings {key: value} over the shipped
// ones, bounds {key: [low, high]} of those a student may change, seeds the decimal seeds a student
// may use, budget the most generations a claim may reach. Throws an Error saying what is wrong.
export function checkedChallenge(challenge, keys) {
  if (!isObject(challenge))
    throw new Error('the challenge is not a JSON object');
  const { title, settings, bounds, seeds, budget } = challenge;
  if (!isText(title, TitleLimit) || title.trim() === '')
    throw new Error(`the title must be text of 1 to ${TitleLimit} characters`);
  if (!isObject(settings) || !Object.entries(settings).every(([key, value]) => keys.includes(key) && isText(value, 40)))
    throw new Error('the settings must be {key: value} of settings that exist');
  if (!isObject(bounds) || Object.keys(bounds).length === 0)
    throw new Error('a challenge lets students change at least one setting');
  for (const [key, range] of Object.entries(bounds)) {
    if (!keys.includes(key))
      throw new Error(`${key} is no setting`);
    if (!Array.isArray(range) || range.length !== 2 || !range.every(Number.isFinite) || range[0] > range[1])
      throw new Error(`the bounds of ${key} must be two numbers, the lower first`);
  }
  if (!Array.isArray(seeds) || seeds.length === 0 || seeds.length > SeedLimit || !seeds.every(isSeed))
    throw new Error(`the seeds must be 1 to ${SeedLimit} seeds of decimal digits`);
  if (!Number.isInteger(budget) || budget < 1 || budget > 100000)
    throw new Error('the budget must be a whole number of generations from 1 to 100000');
  return { title, settings, bounds, seeds, budget };
}

// The challenge's packed form, which is its link's fragment and what its claims name it by.
export function packChallenge(challenge) {
  return packText(JSON.stringify(challenge));
}

// The pages in one file, which open from file://, carry their worker's script.
const offline = () => document.getElementById('worker-script') !== null;
// The student's page and the board beside this page, in files of their own or on a server.
const studentPage = () => (offline() ? 'minebots-page.html' : 'index.html');
const boardPage = () => (offline() ? 'minebots-class.html' : 'class.html');

// The worker of a page, started from its script in the page when it carries one.
export function startWorker(file) {
  const carried = document.getElementById('worker-script');
  return carried === null ? new Worker(file, { type: 'module' })
    : new Worker(URL.createObjectURL(new Blob([carried.textContent], { type: 'text/javascript' })));
}

// The challenge's link on the student's page beside this one. Throws if it is too long for its QR code.
export async function challengeLink(location, challenge) {
  const link = new URL(`${studentPage()}#challenge=${await packChallenge(challenge)}`, location.href).href;
  if (link.length > ChallengeLinkLimit)
    throw new Error(`the challenge's link has ${link.length} characters, more than the ${ChallengeLinkLimit} that a QR code read from the back of a room holds: shorten the title, or list fewer seeds or settings`);
  return link;
}

// {packed, challenge} of a challenge's packed form; throws an Error that says what is wrong.
export async function readChallenge(packed, keys) {
  const text = await unpackText(packed, { what: 'the challenge', limit: ChallengeLinkLimit, inflated: 4096 });
  let challenge;
  try {
    challenge = JSON.parse(text);
  } catch {
    throw new Error('the challenge is not JSON');
  }
  return { packed, challenge: checkedChallenge(challenge, keys) };
}

// The settings of a run with the student's changes: the shipped ones, the challenge's, then the changes.
export function settingsOf(challenge, changes) {
  return { ...challenge.settings, ...changes };
}

// Why changes and seed break the challenge's rules, or ''. Changes: {key: value} of text.
export function rulesProblem(challenge, changes, seed) {
  for (const [key, value] of Object.entries(changes)) {
    if (!(key in challenge.bounds))
      return `${key} is changed, which the challenge keeps as it is`;
    const [low, high] = challenge.bounds[key];
    const number = typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
    if (!(number >= low && number <= high))
      return `${key} is ${value}, outside its bounds ${low} to ${high}`;
  }
  if (!challenge.seeds.includes(seed))
    return `seed ${seed} is not one of the challenge's seeds (${challenge.seeds.join(', ')})`;
  return '';
}

// The claim of a student's run: name, changes of the settings a student may change, seed,
// generation reached, score (the best fitness of that generation) and the champion's weights.
export function makeClaim(packedChallenge, { name, changes, seed, generation, score, champion }) {
  return { format: 'minebots-claim', version: 1, challenge: packedChallenge, name, changes, seed, generation, score, champion };
}

export function claimLink(location, claim) {
  return packText(JSON.stringify(claim)).then((packed) => new URL(`${boardPage()}#claim=${packed}`, location.href).href);
}

// The claim in a file's or a link's text, checked in its form but not against any challenge.
// Throws an Error that says what is wrong.
export function parseClaim(text) {
  let claim;
  try {
    claim = JSON.parse(text);
  } catch {
    throw new Error('not a claim: the file is not JSON');
  }
  if (!isObject(claim) || claim.format !== 'minebots-claim')
    throw new Error('not a claim: it has no "format": "minebots-claim"');
  if (claim.version !== 1)
    throw new Error(`a claim of version ${JSON.stringify(claim.version)}, which this page does not read`);
  const { challenge, name, changes, seed, generation, score, champion } = claim;
  if (!isText(challenge, ChallengeLinkLimit))
    throw new Error('the claim names no challenge');
  if (!isText(name, NameLimit))
    throw new Error(`the name must be text of at most ${NameLimit} characters`);
  if (!isObject(changes) || !Object.values(changes).every((value) => isText(value, 40)))
    throw new Error('the changes must be {key: value} of text');
  if (!isSeed(seed))
    throw new Error('the seed must be decimal digits');
  if (!Number.isInteger(generation) || generation < 1)
    throw new Error('the generation must be a whole number from 1');
  if (!Number.isFinite(score))
    throw new Error('the score must be a number');
  if (!Array.isArray(champion) || !champion.every(Number.isFinite))
    throw new Error('the champion must be a list of numbers');
  return { challenge, name, changes, seed, generation, score, champion };
}

// The text of a claim link's fragment, or of a claim file pasted as text.
export async function claimTextOf(pasted) {
  const text = pasted.trim();
  const at = text.indexOf('#claim=');
  if (at < 0)
    return text;
  return unpackText(text.slice(at + '#claim='.length), { what: 'the claim link', limit: ClaimLinkLimit, inflated: ClaimFileLimit });
}

// Why a claim breaks the rules of challenge, or ''; the replay judges the rest. Browsers deflate
// alike text in different bytes: a claim's challenge is compared unpacked.
export async function claimProblem(claim, challenge, keys) {
  const theirs = await readChallenge(claim.challenge, keys).catch(() => undefined);
  if (JSON.stringify(theirs?.challenge) !== JSON.stringify(challenge))
    return 'a claim of another challenge';
  if (claim.generation > challenge.budget)
    return `generation ${claim.generation} is past the budget of ${challenge.budget} generations`;
  return rulesProblem(challenge, claim.changes, claim.seed);
}

// Why the replay does not bear the claim out, or '': the score and every weight bit for bit.
export function replayProblem(claim, replay) {
  if (!Object.is(claim.score, replay.score))
    return `the score claimed is ${claim.score}; the replay gives ${replay.score}`;
  if (claim.champion.length !== replay.champion.length)
    return `the champion has ${claim.champion.length} weights; the replay's has ${replay.champion.length}`;
  const differs = claim.champion.findIndex((weight, i) => !Object.is(weight, replay.champion[i]));
  if (differs >= 0)
    return `weight ${differs} of the champion is ${claim.champion[differs]}; the replay's is ${replay.champion[differs]}`;
  return '';
}

// Whether the page came from the classroom's relay, and the address of its socket at path.
export const relayed = (location) => new URLSearchParams(location.hash.slice(1)).get('relay') === '1';
export const relaySocket = (location, path) => `${location.protocol === 'https:' ? 'wss' : 'ws'}://${location.host}${path}`;
