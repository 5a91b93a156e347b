// gridpriv: the private section of Grid<T>, included inside the class.

T* elements;
int nRows;
int nCols;

// Takes a fresh array holding a copy of src's cells, and src's shape.
void copyInternalData(const Grid& src);

// Writes "{" and the rows, each between braces, then "}".
std::ostream& writeRows(std::ostream& out) const;

friend struct CollectionInspector;
