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

// The text of the file chosen in an <input type=file>, or undefined.
export async function chosenText(input) {
  const [file] = input.files;
  input.value = '';
  return file?.text();
}
