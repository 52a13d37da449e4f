"""One sweeper on a field of its own, as a Gymnasium environment."""

from typing import Any, Dict, Optional, Tuple

import gymnasium
import numpy as np
import numpy.typing as npt

import minebots
from minebots.env._seeds import episode_seed
from minebots.env._spaces import ACTION, OBSERVATION, tracks_of

_Floats = npt.NDArray[np.float64]


def one_sweeper_settings(settings: Optional[minebots.Settings]) -> minebots.Settings:
    """The shipped settings with one sweeper and no elite, or the settings given, of one sweeper."""
    if settings is None:
        return minebots.Settings().replace(iNumSweepers=1, iNumElite=0)
    if settings["iNumSweepers"] != 1:
        raise minebots.ArgumentValueError(f"a field of its own has one sweeper, not iNumSweepers={settings['iNumSweepers']}")
    return settings


class SweepEnv(gymnasium.Env[_Floats, _Floats]):
    """One sweeper on a field of its own: it observes what its network would be given, acts with
    its two track values (clipped to [0, 1]) and earns the mines it touches; an episode is one
    generation, truncated after iNumTicks frames, without breeding. Each reset makes a new world
    whose seed is drawn from np_random (episode_seed)."""

    metadata = {"render_modes": ["rgb_array"], "render_fps": 60}

    def __init__(self, settings: Optional[minebots.Settings] = None, render_mode: Optional[str] = None) -> None:
        if render_mode not in (None, "rgb_array"):
            raise minebots.ArgumentValueError(f"render_mode is {render_mode!r}; it can be None or 'rgb_array'")
        self.settings = one_sweeper_settings(settings)
        self.settings.validate()
        self.observation_space = OBSERVATION
        self.action_space = ACTION
        self.render_mode = render_mode
        self.world: Optional[minebots.World] = None

    def reset(self, *, seed: Optional[int] = None,
              options: Optional[Dict[str, Any]] = None) -> Tuple[_Floats, Dict[str, Any]]:
        super().reset(seed=seed)
        self.world = minebots.World(self.settings, seed=episode_seed(self.np_random))
        return self.world.observe()[0], {}

    def step(self, action: Any) -> Tuple[_Floats, float, bool, bool, Dict[str, Any]]:
        world = self._running()
        reward = float(world.steer(tracks_of(action))[0])
        return world.observe()[0], reward, False, world.at_generation_end, {}

    def render(self) -> Optional[npt.NDArray[np.uint8]]:
        return self._running().render() if self.render_mode == "rgb_array" else None

    def _running(self) -> minebots.World:
        if self.world is None:
            raise minebots.Error("reset the environment before it steps or renders")
        return self.world
