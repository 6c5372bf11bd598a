/*
 * Runs the list of tyre jobs of one vehicle. Mostrar sets the vehicle and restores the saved
 * filter, lower page and order; Refrescar then queries the jobs into filas_, and MostrarDatos
 * writes the current job's details and switches the actions. A new filter or a title click is
 * saved and goes through Refrescar again, so rows, count, total and actions are rebuilt together.
 * Editing, deleting and opening scans work on the rows and the current job left by the last of
 * these runs.
 */
#include "app/tyres/pagina_ruedas.h"

#include <QFileInfo>
#include <algorithm>

#include "app/kit/documento_escaneado.h"
#include "app/kit/documento_lineas.h"
#include "app/kit/pagina_documento.h"
#include "app/lists/acciones_registro.h"
#include "app/lists/descripcion_filtro.h"
#include "app/lists/linea_vehiculo.h"
#include "app/lists/totales_lineas.h"
#include "app/tyres/borrar_ruedas.h"
#include "common/controles_fecha.h"
#include "common/mensajes.h"
#include "platform/ini_file.h"

namespace ruedas {

using calc::Entero;
using calc::Numero;
using calc::TBase;
using calc::TConsulta;

namespace {

const QString kSeccion = QStringLiteral("RuedasVehi");

// Each entry holds the clicked column's field, the order's saved name and the field to sort by. A
// click on KILOMETROS picks Orden_Km, which Refrescar turns into a sort by Kilometros.
constexpr kit::TOrdenColumna kOrdenesRuedas[] = {{"FECHA", "Orden_Fecha", "Fecha"},
                                                 {"S_LOCALIZACION_1", "Orden_Loca", "S_Localizacion_1"},
                                                 {"KILOMETROS", "Orden_Km", "Kilometros"},
                                                 {"HORAS", "Orden_Horas", "Horas"},
                                                 {"FACTURA", "Orden_Factura", "Factura"},
                                                 {"S_TALLER", "Orden_Taller", "S_Taller"}};

}  // namespace

TPaginaRuedas::TPaginaRuedas(const calc::CalcContext& ctx, app::lists::TPageState& estado, QString rutaIni)
    : TPaginaDocumentos(ctx, estado, std::move(rutaIni),
                        {kSeccion, QStringLiteral("La base de datos de Neumáticos está vacía."),
                         QStringLiteral("Error al editar Neumático."), QStringLiteral("Error al eliminar Neumático."),
                         kOrdenesRuedas}),
      orden_columnas_(kSeccion, "OrdenIndice", kOrdenesRuedas) {
  // These seven names are the ones Refrescar and MostrarDatos enable or disable, so a renamed
  // action must change in both places.
  estado_.DeclararAcciones({"AccionAnadirNeu", "AccionEditar", "AccionEliminarUna", "AccionEliminarTodas",
                            "AccionEliminarFiltroRuedas", "AccionDocEscaneadoA", "AccionDocEscaneadoR"});
}

void TPaginaRuedas::Mostrar(int vehiculo) {
  vehiculo_ = vehiculo;
  ctx_.estado->PantallaActual = kPaginaRuedas;
  {
    // The block ends the life of this ini object before orden_columnas_ reads the same path.
    const platform::TIniFile ini(ini_);
    filtro_.Taller = ini.ReadInteger(kSeccion, "Taller", 0);
    filtro_.Desde = LeerFecha(ini, "FechaDel");
    filtro_.Hasta = LeerFecha(ini, "FechaAl");
    // A saved value outside the five pages is pulled to the nearest one: 9 opens page 4, -1 opens
    // page 0.
    pagina_ = std::clamp(ini.ReadInteger(kSeccion, "Pagina", 0), 0, 4);
  }
  // Must come before Refrescar, which builds its Order By from the order read here.
  orden_columnas_.Leer(ini_);
  Refrescar();
}

void TPaginaRuedas::Refrescar() {
  // The condition grows only by the filter's set parts, and the Param calls below repeat the same
  // tests, so each placeholder in the text gets its value and none is set that the text lacks.
  // Both date bounds are inclusive.
  std::string condicion = "Where Matricula = :v";
  if (filtro_.Taller > 0) condicion += " and Taller = :t";
  if (filtro_.Desde.isValid()) condicion += " and Fecha >= :d";
  if (filtro_.Hasta.isValid()) condicion += " and Fecha <= :h";
  TConsulta q(ctx_, TBase::Principal, {"Select * Into Memory DbRuedas from Ruedas", condicion});
  // With no order chosen, jobs of the same date are ranked by Codigo.
  q.Linea("Order By " + (Orden().isEmpty() ? std::string("Fecha, Codigo") : kit::OrdenarPor(kOrdenesRuedas, Orden())));
  q.Param("v").SetAsInteger(vehiculo_);
  if (filtro_.Taller > 0) q.Param("t").SetAsInteger(filtro_.Taller);
  if (filtro_.Desde.isValid()) q.Param("d").SetAsDate(calc::DiaMotor(filtro_.Desde));
  if (filtro_.Hasta.isValid()) q.Param("h").SetAsDate(calc::DiaMotor(filtro_.Hasta));
  double km_vehiculo = 0, horas_vehiculo = 0;
  {
    // The vehicle's counters are read once, ahead of the rows. A vehicle not found leaves both at
    // 0, which the row reader takes as not counted.
    TConsulta v(ctx_, TBase::Principal,
                {"Select Kilometros, Total_Horas Into Memory DbVehiUso from Matriculas", "Where Codigo = :c"});
    v.Param("c").SetAsInteger(vehiculo_);
    if (!v.Abrir().IsEmpty()) {
      km_vehiculo = Numero(v.Campo("KILOMETROS"));
      horas_vehiculo = Numero(v.Campo("TOTAL_HORAS"));
    }
  }
  // Fills filas_ through the reader below and returns the sum of the member named last, Total,
  // which becomes the list total.
  const double total = LeerFilas(
      q,
      [km_vehiculo, horas_vehiculo](TConsulta& r, TFilaRueda& f) {
        f.Codigo = Entero(r.Campo("CODIGO"));
        f.Fecha = calc::Fecha(r.Campo("FECHA"));
        f.Cantidad = Entero(r.Campo("CANTIDAD"));
        f.Kilometros = Entero(r.Campo("KILOMETROS"));
        f.Horas = Numero(r.Campo("HORAS"));
        f.Total = Numero(r.Campo("TOTAL"));
        // With the vehicle at 120000 km and the job done at 95000, the use is 25000. Without a
        // vehicle counter the field keeps its default 0.
        if (km_vehiculo > 0) f.KmUso = km_vehiculo - f.Kilometros;
        if (horas_vehiculo > 0) f.HorasUso = horas_vehiculo - f.Horas;
        f.Factura = calc::Texto(r.Campo("FACTURA"));
        f.STaller = calc::Texto(r.Campo("S_TALLER"));
        f.Anverso = calc::Texto(r.Campo("ANVERSO"));
        f.Reverso = calc::Texto(r.Campo("REVERSO"));
        f.Observaciones = calc::Texto(r.Campo("OBSERVACIONES"));
        for (int k = 1; k <= kPosiciones; ++k) {
          // Positions count from 1 in the column names but from 0 in the array: k = 1 goes to
          // index 0.
          f.Montadas[static_cast<std::size_t>(k - 1)] = r.Campo(CampoPosicion("RUEDA_", k)).AsBoolean();
        }
      },
      &TFilaRueda::Total);
  estado_.PonerTexto("PnlNumRegNeu", QString::number(filas_.size()));
  estado_.PonerTexto("LblTotal", QStringLiteral("Total Ruedas: ") + common::FormatearImporte(total));
  estado_.PonerTexto("PnlInfo", kit::LineaVehiculo(ctx_, QStringLiteral(" Neumáticos - "), vehiculo_));
  kit::PonerPistaTallerFechas(ctx_, estado_, QStringLiteral("GridNeu"), filtro_.Taller, filtro_.Desde, filtro_.Hasta,
                              false, filtro_.Activo());
  estado_.HabilitarAccion("AccionEliminarFiltroRuedas", filtro_.Activo());
  // Left to the end because MostrarDatos looks for the job among the rows just read.
  MostrarDatos(Ultima());
}

void TPaginaRuedas::MostrarDatos(int rueda) {
  // Set before FilaActual is asked, as the row wanted is the one of this job.
  actual_ = rueda;
  const TFilaRueda* fila = FilaActual();
  estado_.PonerTexto("DbmNotas", fila != nullptr ? fila->Observaciones : QString());
  // The "Importes" page: the job's labour and material sums (lines within
  // the page's dates) and its total.
  app::lists::TTotalesLineas(app::lists::TConexion{ctx_.sesion, ctx_.base})
      .TotalesTrabajoRueda(&estado_, false, rueda, vehiculo_, filtro_.Desde, filtro_.Hasta);
  // No job gives an empty text; a job that is not among the listed rows shows a zero amount; a
  // listed one shows its total.
  estado_.PonerTexto("LblImporte",
                     rueda > 0 ? common::FormatearImporte(fila != nullptr ? fila->Total : 0) : QString());
  // Editing and deleting depend on the list having rows, adding only on a vehicle being chosen,
  // and each scan action on the current job naming that side's file.
  const bool hay = !filas_.empty();
  estado_.HabilitarAccion("AccionDocEscaneadoA", fila != nullptr && !fila->Anverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionDocEscaneadoR", fila != nullptr && !fila->Reverso.trimmed().isEmpty());
  estado_.HabilitarAccion("AccionAnadirNeu", vehiculo_ > 0);
  estado_.HabilitarAccion("AccionEditar", hay);
  estado_.HabilitarAccion("AccionEliminarUna", hay);
  estado_.HabilitarAccion("AccionEliminarTodas", hay);
}

// Stores the filter under the keys Mostrar reads back, so it is still in force the next time the
// page is shown.
void TPaginaRuedas::AplicarFiltro(const TFiltroRuedas& filtro) {
  filtro_ = filtro;
  Escribir("Taller", QString::number(filtro_.Taller));
  Escribir("FechaDel", common::TextoFecha(filtro_.Desde));
  Escribir("FechaAl", common::TextoFecha(filtro_.Hasta));
  Refrescar();
}

void TPaginaRuedas::CambiarPagina(int pagina) {
  pagina_ = std::clamp(pagina, 0, 4);
  Escribir("Pagina", QString::number(pagina_));
}

void TPaginaRuedas::ClicTitulo(const QString& columna) {
  orden_columnas_.Elegir(columna, ini_);
  Refrescar();
}

// An empty filter takes the same path, so the saved workshop and dates are cleared too.
void TPaginaRuedas::QuitarFiltro() { AplicarFiltro({}); }

// The base's checks come first; when they refuse, the query for replaced tyres is not run and its
// message does not appear.
bool TPaginaRuedas::PuedeEditar() const {
  if (!TPaginaDocumentos::PuedeEditar()) return false;
  if (TieneSustituidas(ctx_, actual_)) {
    common::MostrarMensaje(QStringLiteral("Atención"),
                           QStringLiteral("No se pueden modificar registros con Neumáticos SUSTITUIDOS"),
                           common::TipoMensaje::Atencion);
    return false;
  }
  return true;
}

bool TPaginaRuedas::EliminarTodas() {
  // The codes come from the listed rows, so jobs hidden by the filter are not touched. The list is
  // read again even when nothing was deleted.
  std::vector<int> codigos;
  for (const TFilaRueda& f : filas_) codigos.push_back(f.Codigo);
  const bool hecho = EliminarTodasRuedas(ctx_, codigos) > 0;
  Refrescar();
  return hecho;
}

QString TPaginaRuedas::DocumentoEscaneado(bool anverso) const {
  const TFilaRueda* f = FilaActual();
  return kit::DocumentoEscaneado(f == nullptr ? QString() : anverso ? f->Anverso : f->Reverso);
}

}  // namespace ruedas
