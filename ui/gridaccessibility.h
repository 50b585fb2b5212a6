#pragma once

class QAccessibleInterface;
class QTableView;

// A grid of single cells (a QTableView that selects one cell at a time) as screen readers on
// AT-SPI see it (ReadCellByCell); built only where Qt has the AT-SPI bridge.
QAccessibleInterface* GridInterface(QTableView* grid);
