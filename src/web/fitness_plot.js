// The best and average fitness of every completed generation, with axes and a legend, on uPlot.
import uPlot from './vendor/uPlot.esm.js';

export class FitnessPlot {
  constructor(container, note) {
    this.container = container;
    this.note = note;
    this.plot = new uPlot({
      title: 'Fitness per generation',
      ...this.size(),
      scales: { x: { time: false } },
      axes: [{ label: 'generation' }, { label: 'fitness' }],
      series: [
        { label: 'generation' },
        { label: 'best', stroke: 'rgb(255, 0, 0)', width: 1.5 },
        { label: 'average', stroke: 'rgb(0, 0, 255)', width: 1.5 },
      ],
    }, [[], [], []], container);
    new ResizeObserver(() => this.plot.setSize(this.size())).observe(container);
  }

  size() {
    return { width: Math.max(200, this.container.clientWidth), height: 240 };
  }

  show({ best, average }) {
    const generations = Float64Array.from(best, (_, i) => i + 1);
    this.plot.setData([generations, best, average]);
    this.note.hidden = best.length > 0;
  }
}
