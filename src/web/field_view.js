// The window's picture on the page: as large as its box, square, drawn at the screen's own pixels
// so that lines stay sharp, with the trails and the inspector's ring over it.
import { paint } from './command_canvas.js';

const FieldSize = 400;
const TrailBred = [90, 90, 90];
const TrailElite = [255, 0, 0];
const Ring = 'rgb(255, 140, 0)';
const ScaleInk = 'rgb(120, 120, 120)';
// The graph's own texts take the rows above this.
const GraphTextRows = 60;
const MostTicks = 6;

// A round step of 1, 2, 5, 10, 20, 50 ... that leaves at most MostTicks ticks across range.
function tickStep(range) {
  let step = 1;
  for (let i = 0; range / step > MostTicks; ++i)
    step *= i % 3 === 1 ? 2.5 : 2;
  return step;
}

// The graph's texts carry every digit of the average; the eye takes two decimals, the files keep all.
export const forTheEye = (text) => text.replace(/\d+\.\d{3,}/g, (number) => String(Number(Number(number).toFixed(2))));

export class FieldView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    // The world's last picture, painted once and copied under the ring, the trails and the scale.
    this.picture = document.createElement('canvas');
    this.pictureContext = this.picture.getContext('2d');
    this.drawing = undefined;
    new ResizeObserver(() => this.fit()).observe(canvas);
    this.fit();
  }

  fit() {
    const side = Math.max(1, Math.round(this.canvas.clientWidth * devicePixelRatio));
    if (this.canvas.width !== side) {
      for (const canvas of [this.canvas, this.picture]) {
        canvas.width = side;
        canvas.height = side;
      }
      if (this.drawing)
        paint(this.pictureContext, this.drawing, this.scale);
    }
  }

  get scale() {
    return this.canvas.width / FieldSize;
  }

  show({ drawing, trails, sweepers, fast, generation, graphBest }, ring) {
    if (drawing) {
      this.drawing = fast ? { ...drawing, texts: drawing.texts.map(forTheEye) } : drawing;
      paint(this.pictureContext, this.drawing, this.scale);
    }
    this.context.drawImage(this.picture, 0, 0);
    this.context.save();
    this.context.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    if (fast)
      this.paintScale(generation, graphBest);
    if (trails)
      this.paintTrails(trails, sweepers.eliteCount);
    if (ring !== undefined)
      this.paintRing(sweepers.x[ring], sweepers.y[ring]);
    this.context.restore();
  }

  // Traces that fade with age; a step across the wrap-around edge is no line across the field.
  paintTrails(trails, eliteCount) {
    const jump = FieldSize / 2;
    const context = this.context;
    context.lineWidth = 1.5;
    for (let frame = 1; frame < trails.length; ++frame) {
      const alpha = (200 * frame) / trails.length / 255;
      const from = trails[frame - 1];
      const to = trails[frame];
      for (let i = 0; i < Math.min(from.x.length, to.x.length); ++i) {
        if (Math.abs(to.x[i] - from.x[i]) > jump || Math.abs(to.y[i] - from.y[i]) > jump)
          continue;
        const [r, g, b] = i < eliteCount ? TrailElite : TrailBred;
        context.strokeStyle = `rgba(${r}, ${g}, ${b}, ${alpha})`;
        context.beginPath();
        context.moveTo(from.x[i], from.y[i]);
        context.lineTo(to.x[i], to.y[i]);
        context.stroke();
      }
    }
  }

  // Light values where the graph puts them: fitness up the left edge (its top is twice the best
  // fitness plus one), generations along the bottom.
  paintScale(generations, best) {
    const context = this.context;
    context.fillStyle = ScaleInk;
    context.strokeStyle = ScaleInk;
    context.lineWidth = 1;
    context.font = '11px sans-serif';
    context.textBaseline = 'middle';
    context.textAlign = 'left';
    const top = (best + 1) * 2;
    const fitnessStep = tickStep(top);
    for (let fitness = fitnessStep; fitness < top; fitness += fitnessStep) {
      const y = FieldSize - (fitness * FieldSize) / top - 1;
      if (y - 8 >= GraphTextRows)
        context.fillText(String(fitness), 5, y);
    }
    context.fillText('fitness', 5, GraphTextRows);
    context.textBaseline = 'bottom';
    context.textAlign = 'center';
    const generationStep = tickStep(generations);
    for (let generation = generationStep; generation <= generations; generation += generationStep) {
      const x = ((generation - 1) * FieldSize) / (generations + 1);
      context.beginPath();
      context.moveTo(x + 0.5, FieldSize - 5);
      context.lineTo(x + 0.5, FieldSize);
      context.stroke();
      context.fillText(String(generation), x, FieldSize - 6);
    }
    context.textAlign = 'right';
    context.fillText('generation', FieldSize - 5, FieldSize - 20);
  }

  paintRing(x, y) {
    this.context.strokeStyle = Ring;
    this.context.lineWidth = 2;
    this.context.beginPath();
    this.context.arc(x, y, 14, 0, 2 * Math.PI);
    this.context.stroke();
  }

  // The field's point under a click.
  pointOf(event) {
    const box = this.canvas.getBoundingClientRect();
    return [((event.clientX - box.left) * FieldSize) / box.width, ((event.clientY - box.top) * FieldSize) / box.height];
  }
}
