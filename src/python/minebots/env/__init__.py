"""Minebots as environments that reinforcement-learning and evolution libraries drive unchanged:
SweepEnv (Gymnasium, one sweeper on a field of its own, registered as minebots/Sweep-v0),
VectorEnv (many such fields stepped together in one call into the library) and sweep_v0
(PettingZoo: every sweeper of one world an agent). Needs the extra minebots[env].
"""

try:
    import gymnasium
    import pettingzoo  # noqa: F401
except ModuleNotFoundError as missing:
    raise ModuleNotFoundError(f'minebots.env needs {missing.name}: pip install "minebots[env]"',
                              name=missing.name) from missing

from minebots.env import sweep_v0  # noqa: E402
from minebots.env._seeds import episode_seed  # noqa: E402
from minebots.env._sweep import SweepEnv, one_sweeper_settings  # noqa: E402
from minebots.env._vector import VectorEnv  # noqa: E402

__all__ = ["SweepEnv", "VectorEnv", "episode_seed", "one_sweeper_settings", "sweep_v0"]

if "minebots/Sweep-v0" not in gymnasium.registry:
    gymnasium.register(id="minebots/Sweep-v0", entry_point="minebots.env:SweepEnv",
                       vector_entry_point="minebots.env:VectorEnv")
