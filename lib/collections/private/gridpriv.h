// gridpriv: the private section of Grid<T>, included inside the class.

T* elements;
int nRows;
int nCols;

// Takes a fresh array holding a copy of src's cells, and src's shape.
void copyInternalData(const Grid& src);

friend struct CollectionInspector;
