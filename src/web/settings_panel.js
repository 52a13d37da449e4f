// The nineteen settings, the seed and what the programs say about them. Every value is text, read
// by the programs' rules in the worker; messages are shown as text, whatever they quote.
// What each setting does, in a few plain words beside its key.
const Labels = {
  iFramesPerSecond: 'frames a second',
  iNumInputs: 'inputs of a network',
  iNumHidden: 'hidden layers',
  iNeuronsPerHiddenLayer: 'neurons a hidden layer',
  iNumOutputs: 'outputs of a network',
  dActivationResponse: 'flatness of a neuron\'s curve',
  dBias: 'bias input of every neuron',
  dMaxTurnRate: 'largest turn a frame (radians)',
  dMaxSpeed: 'top speed (used by nothing)',
  iSweeperScale: 'drawn size of a sweeper',
  iNumMines: 'mines',
  iNumSweepers: 'sweepers',
  iNumTicks: 'frames a generation',
  dMineScale: 'size of a mine',
  dCrossoverRate: 'chance that parents cross',
  dMutationRate: 'chance that a weight mutates',
  dMaxPerturbation: 'largest change of a mutation',
  iNumElite: 'best networks kept unchanged',
  iNumCopiesElite: 'copies of each kept network',
};

export class SettingsPanel {
  constructor(elements, keys, shipped, handlers) {
    this.elements = elements;
    this.shipped = shipped;
    this.fields = {};
    for (const key of keys) {
      const label = document.createElement('label');
      const name = document.createElement('span');
      const code = document.createElement('code');
      code.textContent = key;
      name.append(Labels[key] ?? '', ' ', code);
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
