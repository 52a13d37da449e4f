// The inspector's panel: the chosen sweeper's network with what it computes now, its fitness and
// rank, and the fitness chart.
import { FitnessPlot } from './fitness_plot.js';
import { drawNetwork } from './network_view.js';

export class Inspector {
  constructor(elements, choose) {
    this.elements = elements;
    this.chart = new FitnessPlot(elements.chart, elements.chartNote);
    elements.follow.addEventListener('click', () => choose(null));
    elements.number.addEventListener('change', () => {
      const sweeper = Number(elements.number.value);
      if (Number.isInteger(sweeper) && sweeper >= 0 && sweeper < Number(elements.number.max) + 1)
        choose(sweeper);
    });
  }

  show(sweeper) {
    const { title, text, follow, number, network, problem } = this.elements;
    title.textContent = `Sweeper ${sweeper.index}`;
    text.textContent = `${sweeper.chosen ? 'chosen' : 'the leader; a click on the field chooses another'} · fitness ${
      sweeper.fitness}, rank ${sweeper.rank} of ${sweeper.count} in the running generation · position ${
      Math.round(sweeper.x)}, ${Math.round(sweeper.y)}`;
    // Pressed rather than disabled, so that the focus stays on it.
    follow.setAttribute('aria-pressed', String(!sweeper.chosen));
    number.max = String(sweeper.count - 1);
    if (document.activeElement !== number)
      number.value = String(sweeper.index);
    problem.textContent = sweeper.error ? `no activations: ${sweeper.error}` : '';
    if (sweeper.error)
      return;
    const scale = devicePixelRatio;
    const width = network.clientWidth;
    const height = network.clientHeight;
    if (network.width !== Math.round(width * scale) || network.height !== Math.round(height * scale)) {
      network.width = Math.round(width * scale);
      network.height = Math.round(height * scale);
    }
    const context = network.getContext('2d');
    context.setTransform(scale, 0, 0, scale, 0, 0);
    // The labels as large as the panel's small text, which grows with the field.
    drawNetwork(context, width, height, sweeper, Math.round(parseFloat(getComputedStyle(network).fontSize) * 0.86));
  }

  showHistory(history) {
    this.chart.show(history);
  }
}
