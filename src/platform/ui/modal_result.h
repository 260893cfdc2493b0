// How a modal window ended.
#pragma once

enum class ModalResult { None, Ok, Cancel, Yes, No };
