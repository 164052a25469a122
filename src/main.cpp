// Parlovox: chooses the adapters, wires the program together and runs it.

int main() { return 0; }
