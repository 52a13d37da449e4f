// The agents file of the page's run, kept as the run goes: its rows in gzip chunks, so that asking for
// the file costs no run again, and up to a limit, beyond which it is dropped for the checkpoint.

// Compressed bytes: a generation of 30 sweepers writes about 4 kB of rows, of 10,000 about 1.2 MB.
export const AgentsFileLimit = 64 * 2 ** 20;
// Rows are compressed in chunks of about this many characters.
const ChunkCharacters = 2 ** 20;

const through = (text, stream) => new Response(new Blob([text]).stream().pipeThrough(stream)).blob();

export class AgentsFile {
  #header;
  #limit;
  #chunkCharacters;
  #chunks = []; // promises of compressed Blobs, in order
  #kept = 0;
  #rows = '';
  tooLarge = false;

  constructor(header, { limit = AgentsFileLimit, chunkCharacters = ChunkCharacters } = {}) {
    this.#header = header;
    this.#limit = limit;
    this.#chunkCharacters = chunkCharacters;
  }

  add(rows) {
    if (this.tooLarge || rows === '')
      return;
    this.#rows += rows;
    if (this.#rows.length >= this.#chunkCharacters)
      this.#seal();
  }

  #seal() {
    const chunk = through(this.#rows, new CompressionStream('gzip'));
    this.#rows = '';
    this.#chunks.push(chunk);
    chunk.then((compressed) => {
      this.#kept += compressed.size;
      if (this.#kept + this.#rows.length > this.#limit)
        this.#drop();
    });
  }

  #drop() {
    this.tooLarge = true;
    this.#chunks = [];
    this.#rows = '';
  }

  // The file as a Blob, or undefined when it grew too large.
  async blob() {
    const chunks = this.#chunks;
    const rows = this.#rows;
    const parts = [this.#header];
    for (const chunk of chunks)
      parts.push(await through(await chunk, new DecompressionStream('gzip')));
    if (this.tooLarge)
      return undefined;
    parts.push(rows);
    return new Blob(parts, { type: 'text/csv' });
  }
}
