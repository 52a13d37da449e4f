"""Every sweeper of one world as an agent of PettingZoo: env() takes turns in sweeper order within
a frame, each agent observing after the earlier ones moved, as the built-in frame does;
parallel_env() lets all observe at the frame's start and act together, which therefore differs
from the built-in run. An episode is one generation, truncated after iNumTicks frames; reset(seed=S)
makes the world minebots.World(settings, seed=S), readable as env.unwrapped.world."""

from typing import Any, Dict, List, Optional, Tuple

import numpy as np
import numpy.typing as npt
from gymnasium import spaces
from pettingzoo import AECEnv, ParallelEnv

import minebots
from minebots.env._spaces import ACTION, OBSERVATION, tracks_of

_Floats = npt.NDArray[np.float64]
_Metadata = {"name": "sweep_v0", "render_modes": ["rgb_array"], "is_parallelizable": True, "render_fps": 60}


class _Sweepers:
    """What both kinds share: the settings, the agents' names and spaces, the world and its picture."""

    def _take(self, settings: Optional[minebots.Settings], render_mode: Optional[str]) -> None:
        if render_mode not in (None, "rgb_array"):
            raise minebots.ArgumentValueError(f"render_mode is {render_mode!r}; it can be None or 'rgb_array'")
        self.settings = minebots.Settings() if settings is None else settings
        self.settings.validate()
        self.render_mode = render_mode
        self.names = [f"sweeper_{i}" for i in range(int(self.settings["iNumSweepers"]))]
        self.index = {name: i for i, name in enumerate(self.names)}
        self.world: Optional[minebots.World] = None

    def observation_space(self, agent: str) -> spaces.Space[Any]:
        return OBSERVATION

    def action_space(self, agent: str) -> spaces.Space[Any]:
        return ACTION

    def render(self) -> Optional[npt.NDArray[np.uint8]]:
        return self._running().render() if self.render_mode == "rgb_array" else None

    def close(self) -> None:
        pass

    def _running(self) -> minebots.World:
        if self.world is None:
            raise minebots.Error("reset the environment before it steps or renders")
        return self.world


class SweepAEC(_Sweepers, AECEnv[str, _Floats, _Floats]):  # type: ignore[misc]  # PettingZoo has no types
    """The agents take turns in sweeper order, each frame: the built-in frame, agent by agent."""

    metadata = _Metadata

    def __init__(self, settings: Optional[minebots.Settings] = None, render_mode: Optional[str] = None) -> None:
        super().__init__()
        self._take(settings, render_mode)
        self.possible_agents = list(self.names)

    def reset(self, seed: Optional[int] = None, options: Optional[Dict[str, Any]] = None) -> None:
        self.world = minebots.World(self.settings, seed=seed)
        self.agents = list(self.possible_agents)
        self.rewards = {agent: 0.0 for agent in self.agents}
        self._cumulative_rewards = {agent: 0.0 for agent in self.agents}
        self.terminations = {agent: False for agent in self.agents}
        self.truncations = {agent: False for agent in self.agents}
        self.infos: Dict[str, Dict[str, Any]] = {agent: {} for agent in self.agents}
        self.agent_selection = self.agents[0]

    def observe(self, agent: str) -> _Floats:
        return self._running().observe_one(self.index[agent])

    def step(self, action: Any) -> None:
        agent = self.agent_selection
        if self.terminations[agent] or self.truncations[agent]:
            self._was_dead_step(action)
            return
        world = self._running()
        self._cumulative_rewards[agent] = 0.0
        self.rewards = {name: 0.0 for name in self.agents}
        self.rewards[agent] = world.steer_next(*tracks_of(action)[0])
        if world.next_steered == 0 and world.at_generation_end:
            self.truncations = {name: True for name in self.agents}
        self.agent_selection = self.agents[(self.index[agent] + 1) % len(self.agents)]
        self._accumulate_rewards()


class SweepParallel(_Sweepers, ParallelEnv[str, _Floats, _Floats]):  # type: ignore[misc]
    """All agents observe at the frame's start and act together."""

    metadata = _Metadata

    def __init__(self, settings: Optional[minebots.Settings] = None, render_mode: Optional[str] = None) -> None:
        self._take(settings, render_mode)
        self.possible_agents = list(self.names)
        self.agents: List[str] = []

    def reset(self, seed: Optional[int] = None,
              options: Optional[Dict[str, Any]] = None) -> Tuple[Dict[str, _Floats], Dict[str, Dict[str, Any]]]:
        self.world = minebots.World(self.settings, seed=seed)
        self.agents = list(self.possible_agents)
        return self._observed(), {agent: {} for agent in self.agents}

    def step(self, actions: Dict[str, Any]) -> Tuple[Dict[str, _Floats], Dict[str, float], Dict[str, bool],
                                                     Dict[str, bool], Dict[str, Dict[str, Any]]]:
        world = self._running()
        tracks = np.zeros((len(self.possible_agents), 2))
        for agent, action in actions.items():
            tracks[self.index[agent]] = tracks_of(action)[0]
        earned = world.steer(tracks)
        ended = world.at_generation_end
        observations = self._observed()
        rewards = {agent: float(earned[self.index[agent]]) for agent in self.agents}
        terminations = {agent: False for agent in self.agents}
        truncations = {agent: ended for agent in self.agents}
        infos: Dict[str, Dict[str, Any]] = {agent: {} for agent in self.agents}
        if ended:
            self.agents = []
        return observations, rewards, terminations, truncations, infos

    def _observed(self) -> Dict[str, _Floats]:
        seen = self._running().observe()
        return {agent: seen[self.index[agent]] for agent in self.agents}


def env(settings: Optional[minebots.Settings] = None, render_mode: Optional[str] = None) -> SweepAEC:
    """The agents take turns in sweeper order: the built-in run, agent by agent."""
    return SweepAEC(settings, render_mode)


def parallel_env(settings: Optional[minebots.Settings] = None, render_mode: Optional[str] = None) -> SweepParallel:
    """All agents observe at the frame's start and act together."""
    return SweepParallel(settings, render_mode)
