// Paints what a world drew (command_canvas.h) on a 2D context, as the window's canvas paints it:
// whole pixels, no smoothing, text on an opaque white cell; Scale device pixels a pixel of the
// picture, lines as wide as the scale.
const Ops = { Bold: 0, Text: 1, Pen: 2, Move: 3, Line: 4, Width: 5, Circle: 6 };
const FontSize = 12;
// Lines of one pen and width are stroked together in paths of up to this many: a stroke for each would
// take seconds at 100,000 sweepers, and so would one path of them all.
const PathLines = 256;

function rgb(r, g, b) {
  return `rgb(${r}, ${g}, ${b})`;
}

export function paint(context, { ops, texts }, scale = 1) {
  context.save();
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.fillStyle = 'white';
  context.fillRect(0, 0, context.canvas.width, context.canvas.height);
  context.setTransform(scale, 0, 0, scale, 0, 0);
  context.imageSmoothingEnabled = false;
  context.textBaseline = 'top';
  let font = `${FontSize}px sans-serif`;
  let pen = 'black';
  let width = 1;
  let x = 0;
  let y = 0;
  // A line of odd width lies on pixel centres.
  const offset = () => (width % 2 === 1 ? 0.5 : 0);
  let lines = 0;
  const strokeLines = () => {
    if (lines > 0) {
      context.strokeStyle = pen;
      context.lineWidth = width;
      context.stroke();
      lines = 0;
    }
  };
  for (let i = 0; i < ops.length; ) {
    if (ops[i] !== Ops.Line && ops[i] !== Ops.Move)
      strokeLines();
    switch (ops[i]) {
      case Ops.Bold:
        font = `bold ${FontSize}px sans-serif`;
        i += 1;
        break;
      case Ops.Text: {
        const text = texts[ops[i + 3]];
        context.font = font;
        context.fillStyle = 'white';
        context.fillRect(ops[i + 1], ops[i + 2], context.measureText(text).width, FontSize + 3);
        context.fillStyle = 'black';
        context.fillText(text, ops[i + 1], ops[i + 2]);
        i += 4;
        break;
      }
      case Ops.Pen:
        pen = rgb(ops[i + 1], ops[i + 2], ops[i + 3]);
        i += 4;
        break;
      case Ops.Move:
        x = ops[i + 1];
        y = ops[i + 2];
        i += 3;
        break;
      case Ops.Line:
        if (lines === PathLines)
          strokeLines();
        if (lines++ === 0)
          context.beginPath();
        context.moveTo(x + offset(), y + offset());
        x = ops[i + 1];
        y = ops[i + 2];
        context.lineTo(x + offset(), y + offset());
        i += 3;
        break;
      case Ops.Width:
        width = ops[i + 1];
        i += 2;
        break;
      case Ops.Circle:
        context.beginPath();
        context.arc(ops[i + 1] + 0.5, ops[i + 2] + 0.5, ops[i + 3], 0, 2 * Math.PI);
        context.fillStyle = rgb(ops[i + 4], ops[i + 5], ops[i + 6]);
        context.fill();
        context.strokeStyle = pen;
        context.lineWidth = 1;
        context.stroke();
        i += 7;
        break;
      default:
        throw new Error(`unknown drawing operation ${ops[i]}`);
    }
  }
  strokeLines();
  context.restore();
}
