// The window's keys, as the page's actions.
const Keys = {
  ' ': 'pause',
  ArrowRight: 'step',
  '+': 'faster',
  '-': 'slower',
  f: 'fast',
  t: 'trails',
  l: 'legend',
  i: 'inspector',
  v: 'record',
  h: 'help',
  F1: 'help',
};

// The action a key press asks for, or undefined. Keys typed into a field are the field's, but for
// Ctrl+S and Escape, and a button or a file chooser takes Space and Enter itself.
export function actionOf(event) {
  const target = event.target;
  if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 's')
    return 'save';
  if (event.key === 'Escape')
    return 'close';
  if (target.closest?.('input:not([type="file"]), textarea, select'))
    return undefined;
  if (event.ctrlKey || event.metaKey || event.altKey)
    return undefined;
  if (event.key.toLowerCase() === 'r')
    return event.shiftKey ? 'sameSeed' : 'newSeed';
  if ((event.key === ' ' || event.key === 'Enter') && target.closest?.('button, a, input[type="file"]'))
    return undefined;
  return Keys[event.key.length === 1 ? event.key.toLowerCase() : event.key];
}
