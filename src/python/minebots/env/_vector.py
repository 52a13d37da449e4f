"""Many one-sweeper fields, stepped together in one call into the library."""

from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import gymnasium
import numpy as np
import numpy.typing as npt
from gymnasium.utils import seeding
from gymnasium.vector.utils import batch_space

import minebots
from minebots.env._seeds import episode_seed
from minebots.env._spaces import ACTION, OBSERVATION
from minebots.env._sweep import one_sweeper_settings

_Floats = npt.NDArray[np.float64]
_Arrays = npt.NDArray[Any]  # rewards, terminations and truncations


class VectorEnv(gymnasium.vector.VectorEnv[_Floats, _Floats, _Arrays]):
    """num_envs fields of SweepEnv stepped together. Field i is seeded as the i-th environment of
    SyncVectorEnv is: reset(seed=S) gives it np_random(S + i), and its k-th episode's world takes
    the k-th episode_seed drawn from it. An ended field starts its next episode at the next step,
    whose action it ignores (AutoresetMode.NEXT_STEP); the fields' episodes, of one length,
    start and end together. With copy=False, step and reset return the
    environment's own observation array, which the next call overwrites."""

    metadata = {"autoreset_mode": gymnasium.vector.AutoresetMode.NEXT_STEP, "render_modes": []}

    def __init__(self, num_envs: int, settings: Optional[minebots.Settings] = None, copy: bool = True,
                 render_mode: Optional[str] = None) -> None:
        if render_mode is not None:
            raise minebots.ArgumentValueError(f"the vector environment renders nothing, not render_mode={render_mode!r}")
        if num_envs < 1:
            raise minebots.ArgumentValueError(f"num_envs must be 1 or more, not {num_envs}")
        self.num_envs = num_envs
        self.settings = one_sweeper_settings(settings)
        self.settings.validate()
        self.copy = copy
        self.render_mode = None
        self.single_observation_space = OBSERVATION
        self.single_action_space = ACTION
        self.observation_space = batch_space(OBSERVATION, num_envs)
        self.action_space = batch_space(ACTION, num_envs)
        self._frames_per_episode = int(self.settings["iNumTicks"])
        self._fields: Optional[minebots._core.SteeredWorlds] = None
        self._draws: List[np.random.Generator] = []
        # Every field starts and ends its episodes with the others: their lengths are the same.
        self._frame = 0
        self._tracks = np.zeros((num_envs, 2), dtype=np.float64)
        self._observations = np.zeros((num_envs, 4), dtype=np.float64)
        self._rewards = np.zeros(num_envs, dtype=np.float64)
        self._terminations = np.zeros(num_envs, dtype=np.bool_)
        self._truncations = np.zeros(num_envs, dtype=np.bool_)

    def reset(self, *, seed: Optional[Union[int, Sequence[Optional[int]]]] = None,
              options: Optional[Dict[str, Any]] = None) -> Tuple[_Floats, Dict[str, Any]]:
        if seed is None or isinstance(seed, int):
            super().reset(seed=seed)
            seeds: Sequence[Optional[int]] = [None if seed is None else seed + i for i in range(self.num_envs)]
        else:
            seeds = list(seed)
            if len(seeds) != self.num_envs:
                raise minebots.ArgumentValueError(f"reset takes {self.num_envs} seeds, not {len(seeds)}")
        self._draws = [seeding.np_random(one)[0] for one in seeds]
        self._fields = minebots._core.SteeredWorlds(self.settings, [episode_seed(draws) for draws in self._draws])
        self._start()
        return self._given(self._observations), {}

    def step(self, actions: Any) -> Tuple[_Floats, _Arrays, _Arrays, _Arrays, Dict[str, Any]]:
        fields = self._running()
        if self._truncations[0]:
            for field, draws in enumerate(self._draws):
                fields.reset(field, episode_seed(draws))
            self._start()
        else:
            # Into [0, 1] as tracks_of does, by two ufuncs: np.clip costs more than the frame.
            np.minimum(np.maximum(actions, 0.0, out=self._tracks), 1.0, out=self._tracks)
            fields.steer(self._tracks, self._rewards, self._observations)
            self._frame += 1
            self._truncations.fill(self._frame >= self._frames_per_episode)
        return (self._given(self._observations), self._given(self._rewards), self._terminations.copy(),
                self._truncations.copy(), {})

    def _start(self) -> None:
        self._running().observe(self._observations)
        self._rewards.fill(0)
        self._frame = 0
        self._truncations.fill(False)

    def _given(self, values: _Floats) -> _Floats:
        return values.copy() if self.copy else values

    def _running(self) -> minebots._core.SteeredWorlds:
        if self._fields is None:
            raise minebots.Error("reset the environment before it steps")
        return self._fields
