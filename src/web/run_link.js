// A run as a link: the seed and the settings that differ from the shipped ones, in the query.

// What a link asks for: {seed, changes}; of a key given twice the first counts, as in a file.
export function readLink(search) {
  const changes = {};
  let seed;
  for (const [key, value] of new URLSearchParams(search)) {
    if (key === 'seed')
      seed ??= value;
    else if (!(key in changes))
      changes[key] = value;
  }
  return { seed, changes };
}

export function linkOf(location, seed, values, shipped) {
  const query = new URLSearchParams({ seed });
  for (const [key, value] of Object.entries(values))
    if (value !== shipped[key])
      query.set(key, value);
  return `${location.origin}${location.pathname}?${query}`;
}
