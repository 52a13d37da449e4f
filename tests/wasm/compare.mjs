// Runs lanes.wasm on the arguments and compares its bits with the native ones: compare.mjs DIR.
import { readFileSync } from 'node:fs';

const dir = process.argv[2];
const bytesOf = (name) => { const b = readFileSync(`${dir}/${name}`); return b.buffer.slice(b.byteOffset, b.byteOffset + b.length); };
const args = new Float64Array(bytesOf('arguments.bin'));
const native = new BigUint64Array(bytesOf('results.bin'));
const { instance } = await WebAssembly.instantiate(readFileSync(`${dir}/lanes.wasm`));
const count = args.length;
const base = instance.exports.Buffer();
new Float64Array(instance.exports.memory.buffer, base, count).set(args);
instance.exports.Run(count);
const wasm = new BigUint64Array(instance.exports.memory.buffer, base + 8 * count, 6 * count);
const names = ['exp', 'sin', 'cos'];
let differences = 0;
for (let i = 0; i < count; ++i)
  for (let f = 0; f < 3; ++f)
    for (const [way, at] of [['one value', 6 * i + f], ['simd128 lanes', 6 * i + 3 + f]])
      if (wasm[at] !== native[3 * i + f] && differences++ < 10)
        console.log(`${names[f]}(${args[i]}), ${way}: 0x${wasm[at].toString(16)}, natively 0x${native[3 * i + f].toString(16)}`);
console.log(`${count} arguments: ${differences} differences between WebAssembly and this machine`);
process.exit(differences === 0 ? 0 : 1);
