// The nineteen settings, the seed and what the programs say about them. Every value is text, read
// by the programs' rules in the worker; messages are shown as text, whatever they quote.
export class SettingsPanel {
  constructor(elements, keys, shipped, handlers) {
    this.elements = elements;
    this.shipped = shipped;
    this.fields = {};
    for (const key of keys) {
      const label = document.createElement('label');
      const name = document.createElement('span');
      name.textContent = key;
      const field = document.createElement('input');
      field.name = key;
      field.autocomplete = 'off';
      field.spellcheck = false;
      field.addEventListener('input', () => this.mark(field));
      label.append(name, field);
      elements.fields.append(label);
      this.fields[key] = field;
    }
    elements.form.addEventListener('submit', (event) => {
      event.preventDefault();
      handlers.apply(this.values(), elements.seed.value.trim());
    });
    elements.newSeed.addEventListener('click', () => {
      elements.seed.value = crypto.getRandomValues(new BigUint64Array(1))[0].toString();
      handlers.apply(this.values(), elements.seed.value);
    });
    elements.shipped.addEventListener('click', () => this.fill(shipped));
    elements.file.addEventListener('change', () => handlers.readFile(elements.file));
  }

  values() {
    return Object.fromEntries(Object.entries(this.fields).map(([key, field]) => [key, field.value.trim()]));
  }

  // Values of the settings and a seed, as far as they are given; the rest are the shipped ones.
  fill(values, seed) {
    for (const [key, field] of Object.entries(this.fields)) {
      field.value = values[key] ?? this.shipped[key];
      this.mark(field);
    }
    if (seed !== undefined)
      this.elements.seed.value = seed;
  }

  mark(field) {
    field.classList.toggle('changed', field.value.trim() !== this.shipped[field.name]);
  }

  say(lines, isError = false) {
    const list = this.elements.messages;
    list.replaceChildren(...lines.map((line) => {
      const item = document.createElement('li');
      item.textContent = line;
      return item;
    }));
    list.classList.toggle('error', isError);
  }
}
