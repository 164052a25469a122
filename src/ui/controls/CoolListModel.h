#pragma once
// Placeholder: the list model is being written.
