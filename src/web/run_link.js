// A run as a link: the seed and the settings that differ from the shipped ones, in the query, and
// a network to watch in the fragment, which the browser never sends to a server.

// The longest network a link carries, in characters of its fragment: past it the page offers the file.
export const LinkNetworkLimit = 32 * 1024;
// A network file is far smaller: more is no network, but a link made to fill the memory.
const InflatedLimit = 1024 * 1024;

// What a link asks for: {seed, changes, net}; of a key given twice the first counts, as in a file.
export function readLink(search, hash = '') {
  const changes = {};
  let seed;
  for (const [key, value] of new URLSearchParams(search)) {
    if (key === 'seed')
      seed ??= value;
    else if (!(key in changes))
      changes[key] = value;
  }
  const net = new URLSearchParams(hash.slice(1)).get('net') ?? undefined;
  return { seed, changes, net };
}

export function linkOf(location, seed, values, shipped, net) {
  const query = new URLSearchParams({ seed });
  for (const [key, value] of Object.entries(values))
    if (value !== shipped[key])
      query.set(key, value);
  return `${location.origin}${location.pathname}?${query}${net ? `#net=${net}` : ''}`;
}

async function streamed(bytes, transform) {
  return new Response(new Blob([bytes]).stream().pipeThrough(transform)).arrayBuffer();
}

// Text deflated and in base64url, for a link's fragment.
export async function packText(text) {
  const bytes = new Uint8Array(await streamed(new TextEncoder().encode(text), new CompressionStream('deflate-raw')));
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replaceAll('+', '-').replaceAll('/', '_').replace(/=+$/, '');
}

// The text of a network file, for a link's fragment.
export const packNetwork = packText;

// The text that packText packed, of at most limit characters packed and inflated bytes unpacked.
// Throws an Error that names what it is and says what is wrong with it.
export async function unpackText(packed, { what, limit, inflated }) {
  if (packed.length > limit)
    throw new Error(`${what} has ${packed.length} characters, more than the ${limit} a link may carry`);
  // A length of 4n + 1 is no base64 either.
  if (!/^[A-Za-z0-9_-]*$/.test(packed) || packed.length % 4 === 1)
    throw new Error(`${what} is not base64url text`);
  const binary = atob(packed.replaceAll('-', '+').replaceAll('_', '/'));
  const deflated = Uint8Array.from(binary, (character) => character.charCodeAt(0));
  const reader = new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw')).getReader();
  const parts = [];
  let size = 0;
  try {
    for (let part = await reader.read(); !part.done; part = await reader.read()) {
      size += part.value.length;
      if (size > inflated) {
        await reader.cancel();
        throw new RangeError(`${what} unpacks to more than ${inflated} bytes`);
      }
      parts.push(part.value);
    }
  } catch (failure) {
    throw failure instanceof RangeError ? failure : new Error(`${what} is damaged: it does not unpack`);
  }
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(await new Blob(parts).arrayBuffer());
  } catch {
    throw new Error(`${what} is not UTF-8 text`);
  }
}

// The text of the network that a link's fragment carries; what the text holds is for the programs'
// reader to judge.
export function unpackNetwork(packed) {
  return unpackText(packed, { what: 'the link\'s network', limit: LinkNetworkLimit, inflated: InflatedLimit });
}
