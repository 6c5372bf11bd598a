/*
 * Lays out the owners listing and holds the pieces it is built from: caption-and-value pairs and
 * the common page header and footer. The constructor puts the table in name order, then sets
 * title, date, header and bands on the report its base class holds. The bands only name fields;
 * their values come row by row when the report is prepared.
 */
#include "app/vehicles/propietarios_informe.h"

#include <QDateTime>

#include "app/calc/calc_datos.h"
#include "app/catalogues/informe_catalogo.h"
#include "app/kit/cabecera_informe.h"
#include "app/shell/estado_programa.h"
#include "common/vista_previa.h"

namespace vehicles {

// The value box starts where the caption box ends: a pair at x 110 with a caption width of 22 has
// its value at x 132.
void AnadirDatos(platform::report::Band& banda, std::initializer_list<TDatoInforme> datos, double ancho_etiqueta,
                 double ancho_valor, bool negrita_valor) {
  for (const TDatoInforme& dato : datos) {
    banda.AddLabel({dato.x, dato.y, ancho_etiqueta, 5}, QString::fromUtf8(dato.etiqueta)).Bold(!negrita_valor);
    banda.AddDataText({dato.x + ancho_etiqueta, dato.y, ancho_valor, 5}, QString::fromLatin1(dato.campo))
        .Bold(negrita_valor);
  }
}

void CabeceraPieInformeVehiculos(platform::report::Report& informe, const calc::CalcContext& ctx) {
  // The header data is built once, here, and the lambda keeps its own copy, so ctx is not needed
  // when pages are laid out.
  common::AnadirCabeceraPieInforme(informe, [datos = kit::CabeceraInforme(ctx, catalogos::LogoInstalacion(ctx), true)] { return datos; });
}

namespace {

// Called in the base class initialiser, so the index is set before the rows are bound to the
// table.
engine::TEngineTable& EnOrdenDeNombre(engine::TEngineTable& propietarios) {
  propietarios.SetIndexName("Orden_Propietario");
  return propietarios;
}

}  // namespace

TInformePropietarios::TInformePropietarios(const calc::CalcContext& ctx, engine::TEngineTable& propietarios)
    : TInformeTabla(EnOrdenDeNombre(propietarios)) {
  platform::report::Report& r = Informe();
  r.title = QStringLiteral("Listado de Propietarios");
  r.SetPrintTime(QDateTime(ctx.Hoy(), QTime(12, 0)));
  CabeceraPieInformeVehiculos(r, ctx);
  platform::report::Band& d = r.Detail();
  AnadirDatos(d,
              {{0, 0, "Nombre", "PROPIETARIO"},
               {110, 0, "CIF/NIF", "CIF_NIF"},
               {0, 6, "Pasaporte", "PASAPORTE"},
               {110, 6, "P.Residencia", "PER_RES"},
               {0, 12, "Domicilio", "DIRECCION"},
               {110, 12, "Población", "POBLACION"},
               {0, 18, "Provincia", "PROVINCIA"},
               {60, 18, "C. Postal", "COD_POSTAL"},
               {110, 18, "Teléfono", "TELEFONO"},
               {150, 18, "Movil", "MOVIL"},
               {0, 24, "E-Mail", "E_MAIL"}},
              22, 60, true);
  d.height = 31;
  d.AddLine(QLineF(0, 30, 190, 30));
  platform::report::Band& notas = d.Child();
  notas.AddLabel({0, 0, 22, 5}, QStringLiteral("Notas"));
  notas.AddDataText({22, 0, 168, 5}, QStringLiteral("NOTAS")).Stretch();
  notas.AddLine(QLineF(0, 6, 190, 6));
  notas.height = 7;
  // Notes made only of blanks count as none, and their owner gets no notes band.
  notas.before_print = [](platform::report::Band&, const platform::report::RowView& fila) {
    return !fila.Text(QStringLiteral("NOTAS")).trimmed().isEmpty();
  };
}

}  // namespace vehicles
