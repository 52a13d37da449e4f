// A sweeper's network as the window's inspector draws it: the inputs on the left, each hidden layer,
// the tracks on the right, and under every column but the last a bias node. One line for every
// weight, in flat order, blue for a positive one and orange for a negative one, the wider the
// larger; every node filled by its value (white for 0, deeper towards 1 or -1).
const Positive = [33, 102, 172];
const Negative = [230, 97, 1];
const NodeRadius = 9;
const Margin = 14;
const InputLabels = ['closest mine x', 'closest mine y', 'look-at x', 'look-at y'];
const OutputLabels = ['left track', 'right track'];

const rgb = ([r, g, b]) => `rgb(${r}, ${g}, ${b})`;

export function weightWidth(weight) {
  return Math.min(Math.max(1 + Math.round(Math.abs(weight) * 2), 1), 7);
}

export function activationColor(value) {
  const share = Math.min(Math.abs(value), 1);
  return (value < 0 ? Negative : Positive).map((channel) => Math.round(255 + (channel - 255) * share));
}

const signed = (value) => `${value < 0 ? '-' : '+'}${Math.abs(value).toFixed(2)}`;

// layers: the inputs, then every layer's outputs (World::Activations); weights in flat order.
// fontSize: of the labels, in pixels.
export function drawNetwork(context, width, height, { weights, layers, bias }, fontSize = 12) {
  const columns = layers.length;
  const inputLabel = (index) => `${InputLabels[index] ?? `input ${index + 1}`} ${signed(layers[0][index])}`;
  const outputLabel = (index) => `${OutputLabels[index] ?? `output ${index + 1}`} ${signed(layers[columns - 1][index])}`;
  context.font = `${fontSize}px sans-serif`;
  const widest = (label, count) => Math.max(...Array.from({ length: count }, (_, i) => context.measureText(label(i)).width));
  const labelRoom = {
    left: widest(inputLabel, layers[0].length) + 8 + NodeRadius,
    right: widest(outputLabel, layers[columns - 1].length) + 10 + NodeRadius,
  };
  // Nodes per column, the bias node included where a later layer reads it.
  const nodes = layers.map((layer, column) => layer.length + (column < columns - 1 ? 1 : 0));
  const at = (column, index) => {
    const left = labelRoom.left;
    const right = width - labelRoom.right;
    const row = (height - 2 * Margin) / nodes[column];
    return [Math.round(left + ((right - left) * column) / (columns - 1)), Math.round(Margin + row * (index + 0.5))];
  };
  const valueOf = (column, index) => (index === layers[column].length ? bias : layers[column][index]);

  context.clearRect(0, 0, width, height);
  let weight = 0;
  for (let column = 1; column < columns; ++column)
    for (let neuron = 0; neuron < layers[column].length; ++neuron)
      for (let input = 0; input < nodes[column - 1]; ++input) {
        const value = weights[weight++];
        context.strokeStyle = rgb(value < 0 ? Negative : Positive);
        context.lineWidth = weightWidth(value);
        context.beginPath();
        context.moveTo(...at(column - 1, input));
        context.lineTo(...at(column, neuron));
        context.stroke();
      }

  context.lineWidth = 1;
  context.textBaseline = 'middle';
  for (let column = 0; column < columns; ++column)
    for (let index = 0; index < nodes[column]; ++index) {
      const [x, y] = at(column, index);
      context.beginPath();
      context.arc(x, y, NodeRadius, 0, 2 * Math.PI);
      context.fillStyle = rgb(activationColor(valueOf(column, index)));
      context.fill();
      context.strokeStyle = 'black';
      context.stroke();
      context.fillStyle = 'black';
      if (index === layers[column].length)
        context.fillText('bias', x - NodeRadius, y + NodeRadius + fontSize * 0.7);
      else if (column === 0)
        context.fillText(inputLabel(index), 4, y);
      else if (column === columns - 1)
        context.fillText(outputLabel(index), x + NodeRadius + 6, y);
    }
}
