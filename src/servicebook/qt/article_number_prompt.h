#pragma once
// The article-number question of the central service book, asked with the touch text input
// dialog when the call runs with the windows.

namespace vandrel::servicebook {

// Installs the prompt (through central_sync.h). Called once when the library starts.
void InstallArticleNumberPrompt();

}  // namespace vandrel::servicebook
