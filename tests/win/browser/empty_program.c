/* A program that does nothing: only its image kind matters to the test. */
int main(void) { return 0; }
