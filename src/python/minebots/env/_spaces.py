"""What one sweeper observes and does."""

from typing import Any

import numpy as np
import numpy.typing as npt
from gymnasium import spaces

# The four inputs of its network: the unit vector from the closest mine to it, then its heading.
OBSERVATION = spaces.Box(-1.0, 1.0, (4,), np.float64)
# Its two track values, in the range of the networks' outputs.
ACTION = spaces.Box(0.0, 1.0, (2,), np.float64)


def tracks_of(actions: Any) -> npt.NDArray[np.float64]:
    """Actions as track values, clipped into the action space's range, a row per sweeper."""
    return np.clip(np.asarray(actions, dtype=np.float64), 0.0, 1.0).reshape(-1, 2)
