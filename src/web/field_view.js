// The window's picture on the page: as large as its box, square, drawn at the screen's own pixels
// so that lines stay sharp, with the trails and the inspector's ring over it.
import { paint } from './canvas.js';

const FieldSize = 400;
const TrailBred = [90, 90, 90];
const TrailElite = [255, 0, 0];
const Ring = 'rgb(255, 140, 0)';

export class FieldView {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d');
    new ResizeObserver(() => this.fit()).observe(canvas);
    this.fit();
  }

  fit() {
    const side = Math.max(1, Math.round(this.canvas.clientWidth * devicePixelRatio));
    if (this.canvas.width !== side) {
      this.canvas.width = side;
      this.canvas.height = side;
    }
  }

  get scale() {
    return this.canvas.width / FieldSize;
  }

  show({ drawing, trails, sweepers }, ring) {
    paint(this.context, drawing, this.scale);
    this.context.save();
    this.context.setTransform(this.scale, 0, 0, this.scale, 0, 0);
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
