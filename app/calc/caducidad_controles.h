// Expiry notices of the periodic controls of vehicles (CaducaControles from
// DatosControles, margin Dias_Seg), of equipment (CaducaControlesEqui from
// DatosControlesEqui, margin Dias_Equipos) and of the protective equipment
// handed to personnel (CaducaEpi from DatosEpi, margin Dias_Epi): one row
// per source record that has expired or expires within the margin, with
// its days-left text ("Faltan 12 días", "Hace 1 día", "Hoy").
//
// Each run is one transaction of the main database; the full vehicle run
// walks every control from the first, whatever a screen filters.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"

namespace calc {

// The days-left text of an expiry date, first letter a capital.
QString TextoDiasFaltan(const QDate& hoy, const QDate& caducidad);

// Fills a notice row of CaducaControles (in edit or insert state) from a
// control of DatosControles and its vehicle's row of Matriculas (company,
// unit code, state), and posts it: the one writer of these rows, for the
// full rebuild and for the upkeep of a single control.
void LlenarAvisoControl(engine::TDataSet& aviso, const engine::TDataSet& control, const engine::TDataSet& vehiculo);

// Rebuilds CaducaControles for the vehicles the filter lets through (the
// table is emptied first: only their controls stay listed); every control
// gets its days-left text, and a control whose date has come is marked
// expired.
TTablasEscritas CaducidadControlesVehiculos(const CalcContext& ctx, const app::shell::TFiltroVehiculos& filtro);

// All controls (uno false: the table is rebuilt from empty) or one.
TTablasEscritas CaducidadControlEqui(const CalcContext& ctx, int control, bool uno);

// All deliveries or one; rows of deliveries beyond the margin go.
TTablasEscritas CaducidadEpi(const CalcContext& ctx, int entrega, bool uno);

// Scrolling the equipment expiry list (equipment page 98): the equipment
// control of the notice row becomes the equipment screen's current one and
// the screen is shown on its controls page (60) through `mostrar`, the
// page codes put back afterwards. The control's code, 0 when not found.
int CaducidadControlEquiActual(const CalcContext& ctx, int equipo, int control,
                               const std::function<void(int equipo, int control)>& mostrar);

}  // namespace calc
