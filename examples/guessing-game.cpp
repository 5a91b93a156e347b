// guessing-game: the computer thinks of a number from 1 to 100 and the player
// guesses it, told after each guess whether to go higher or lower.
#include <iostream>

#include "consoleinput.h"
#include "random.h"

using namespace std;

// One round; returns how many guesses it took.
int playRound() {
    int secret = randomInteger(1, 100);
    cout << "I am thinking of a number from 1 to 100." << endl;
    int guesses = 0;
    while (true) {
        int guess = getInteger("Your guess: ");
        guesses++;
        if (guess < secret) {
            cout << "Higher." << endl;
        } else if (guess > secret) {
            cout << "Lower." << endl;
        } else {
            return guesses;
        }
    }
}

int Main() {
    do {
        int guesses = playRound();
        cout << "Right! You found it in " << guesses << " guesses." << endl;
    } while (getYesOrNo("Play again? "));
    cout << "Thanks for playing." << endl;
    return 0;
}
