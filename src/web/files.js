// Files the page hands to the user and reads from them.

// Content: text, or bytes in a Uint8Array.
export function download(content, name, type) {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

const sizeText = (bytes) => (bytes < 2 ** 20 ? `${bytes} bytes` : `${(bytes / 2 ** 20).toFixed(1)} MiB`);

// The file chosen in an <input type=file>, as {what, text} or, larger than limit bytes or unreadable,
// {what, problem}, what being its name and size; undefined when none is chosen.
export async function chosenText(input, limit) {
  const [file] = input.files;
  input.value = '';
  if (file === undefined)
    return undefined;
  const what = `${file.name} (${sizeText(file.size)})`;
  if (file.size > limit)
    return { what, problem: `cannot read ${what}: larger than the ${limit / 2 ** 20} MiB such a file may have` };
  try {
    const text = await file.text();
    if (text === '' && file.size > 0)
      throw new Error('no text');
    return { what, text };
  } catch {
    return { what, problem: `cannot read ${what}: the browser could not read it` };
  }
}
