// "Importar Datos de Escel" of the vehicle fuel page: refuellings of many
// vehicles read from a workbook (row 1 titles; from row 2: A date, D plate,
// E kilometres, F driver's code, G quantity, H amount paid; reading stops
// after a row when column B of the next one is empty) and written as fuel
// line 1 refuellings from one own tank chosen by the user.
//
// The whole file is read and checked into memory first; a file over 20 MB
// or 10.000 data rows, an empty or malformed cell, a date outside
// 01/01/1980 - today, kilometres outside 0 - 2.147.483.647, a quantity not
// above 0 or an unknown plate refuse the file with a line naming the cell,
// and nothing is written. Then one unit of work writes, per row in plate
// and date order: the refuelling (previous kilometres from the vehicle's
// latest line-1 refuelling or its counter, distance, price = amount /
// quantity, consumption), its issue row carrying the refuelling's own code,
// the tank's stock as an editor's add (litres down and counter up; in money
// mode the balance down by the amount) and the vehicle's kilometres.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/calc/calc_context.h"

namespace fuel {

inline constexpr int kMaxFilasImporCombus = 10000;
inline constexpr qint64 kMaxBytesImporCombus = 20LL * 1024 * 1024;

// The question, the refusal and the closing message.
QString PreguntaImporCombus();
QString ErrorImporCombus();
inline constexpr const char* kImporCombusCorrecta = "La tabla Excel de Combustible se ha importado correctamente";

// A refused file: what() (UTF-8) is the line naming the cell.
class EImporCombus : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TFilaImporCombus {
  int fila = 0;
  QDate fecha;
  QString matricula;
  int vehiculo = 0;
  int km = 0;
  int conductor = 0;
  QString s_conductor;
  double cantidad = 0, importe = 0;
};

// Reads and checks the whole file (raises EImporCombus).
std::vector<TFilaImporCombus> LeerImporCombus(const calc::CalcContext& ctx, const QString& fichero);

// The tank proposed: code 6 when it exists, else the first; 0 with none.
int DepositoPropuestoImporCombus(const calc::CalcContext& ctx);

// Writes the rows in one unit of work; the refuellings' codes in the order
// written. Raises on failure (nothing written). `tras_fila` (tests) runs
// inside the unit after each row with the refuelling's code.
std::vector<int> GrabarImporCombus(const calc::CalcContext& ctx, const std::vector<TFilaImporCombus>& filas,
                                   int deposito, const std::function<void(int)>& tras_fila = {});

// The action: the question, the file (empty: none chosen), the tank
// (`elegir_deposito` gets the proposed one and returns the choice, 0 to
// give up), the reading, the writing and the closing message. True when
// rows were imported.
bool ImportarCombusExcel(const calc::CalcContext& ctx, const std::function<QString()>& elegir_fichero,
                         const std::function<int(int)>& elegir_deposito);

}  // namespace fuel
