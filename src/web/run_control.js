// What the keys ask of the worker's loop, as the window's run control: pause, single frames while
// paused, and how many frames normal mode runs for each frame it shows.
export const MaxSpeed = 64;

export class RunControl {
  paused = false;
  speed = 1;
  fast = false;
  steps = 0;

  togglePause() {
    this.paused = !this.paused;
  }

  // One more frame; only a paused run takes it.
  step() {
    if (this.paused)
      ++this.steps;
  }

  faster() {
    this.speed = Math.min(this.speed * 2, MaxSpeed);
  }

  slower() {
    this.speed = Math.max(this.speed / 2, 1);
  }

  // "Paused · speed 4×", "Running · fast mode" and the like.
  status() {
    const state = this.paused ? 'Paused' : 'Running';
    return this.fast ? `${state} · fast mode` : `${state} · speed ${this.speed}×`;
  }
}
