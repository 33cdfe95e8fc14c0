// Placeholder entry until the archiver lands.
int main() { return 0; }
