/*
 * Lists the Dotacion lines of a vehicle with their amounts, filters and sorts them, and renews a
 * line. The page keeps its criteria and sort index in memory, and each change to them ends in
 * Refrescar, which rebuilds the rows from one query. The text of that query's condition and its
 * parameter travel together in TCondicionDotacion. The configuration file holds the index and the
 * saved criteria in one section. Renewal is separate from the page: it journals the old line in
 * the local database before changing the stored row.
 */
#include "app/vehicles/dotacion.h"

#include <stdexcept>

#include "app/calc/tipos_importe.h"
#include "app/catalogues/editor_catalogo.h"
#include "app/catalogues/lista_catalogo.h"
#include "app/kit/fecha_criterio.h"
#include "app/shell/line_money.h"
#include "common/mensajes.h"
#include "common/util_sistema.h"
#include "platform/ini_file.h"

namespace vehicles {
namespace {

using calc::TBase;
using calc::TConsulta;

// Shared by the filter criteria and the list's sort index, so their key names must not clash.
const QString kSeccion = QStringLiteral("DotacionVehi");

}  // namespace

// The first term brings " Where " and later ones " and ", both with a leading space, so the result
// can follow a table name directly. An empty condition stays empty and selects everything.
void AnadirTermino(std::string& c, const std::string& t) { c += (c.empty() ? " Where " : " and ") + t; }

QDate LeerFechaIni(const QString& config_ini, const QString& seccion, const QString& clave) {
  return kit::LeerFechaCriterio(platform::TIniFile(config_ini), seccion, clave);
}

void TCondicionDotacion::Parametros(calc::TConsulta& q) const {
  // Binds under the same test that put :Herra in the text, so the query never gets a parameter it
  // does not have. Call it on any query built from this condition, before opening it.
  if (!herramienta.isEmpty()) q.Param("Herra").SetAsString(calc::Ansi(herramienta));
}

TCondicionDotacion CondicionLineasDotacion(int vehiculo, int familia, int articulo, const QString& herramienta,
                                           const QDate& desde, const QDate& hasta) {
  TCondicionDotacion c;
  // Here 0 is a real value and only a negative code means every vehicle, whereas 0 switches off
  // the family and article terms.
  if (vehiculo >= 0) AnadirTermino(c.texto, "Matricula = " + std::to_string(vehiculo));
  if (familia > 0) AnadirTermino(c.texto, "Grupo_Repu = " + std::to_string(familia));
  if (articulo > 0) AnadirTermino(c.texto, "Herramienta = " + std::to_string(articulo));
  if (!herramienta.isEmpty()) {
    // The tool's name is free text and may contain quotes, so it goes as a parameter; the other
    // terms are built from numbers and formatted dates.
    AnadirTermino(c.texto, "S_Herramienta = :Herra");
    c.herramienta = herramienta;
  }
  // Both limits are inclusive, and an invalid date leaves its side open.
  if (desde.isValid()) AnadirTermino(c.texto, "Fecha_Alta >= '" + common::FechaSql(desde).toStdString() + "'");
  if (hasta.isValid()) AnadirTermino(c.texto, "Fecha_Alta <= '" + common::FechaSql(hasta).toStdString() + "'");
  return c;
}

// Missing keys give 0 or empty text, which CondicionLineasDotacion takes as no filter. The
// existencias criterion is not stored, so it keeps its default here.
TCriteriosDotacion LeerCriteriosDotacion(const QString& config_ini) {
  const platform::TIniFile ini(config_ini);
  TCriteriosDotacion c;
  c.cod_familia = ini.ReadInteger(kSeccion, "CodFamilia", 0);
  c.familia = ini.ReadString(kSeccion, "Familia", {});
  c.cod_articulo = ini.ReadInteger(kSeccion, "CodArticulo", 0);
  c.articulo = ini.ReadString(kSeccion, "Articulo", {});
  c.cod_herramienta = ini.ReadInteger(kSeccion, "CodHerramienta", 0);
  c.herramienta = ini.ReadString(kSeccion, "Herramienta", {});
  c.desde = LeerFechaIni(config_ini, kSeccion, "FechaDel");
  c.hasta = LeerFechaIni(config_ini, kSeccion, "FechaAl");
  return c;
}

warehouse::TFiltroStock FiltroArticuloDotacion(const TCriteriosDotacion& c) {
  warehouse::TFiltroStock f;
  // Without a family the default filter is returned and the existencias choice is not applied
  // either.
  if (c.cod_familia <= 0) return f;
  f.familia = c.cod_familia;
  f.existencias = c.existencias;
  return f;
}

bool ElegirArticuloDotacion(const calc::CalcContext& ctx, TCriteriosDotacion& c, int codigo) {
  if (codigo <= 0) return false;
  const std::optional<QString> nombre = catalogos::NombrePorCodigo(ctx, "StockRep", "ARTICULO", codigo);
  // An unknown article returns false with the criteria untouched, so code and name always change
  // together.
  if (!nombre) return false;
  c.cod_articulo = codigo;
  // The name is cut to 40 characters, so it may be shorter than the one in StockRep.
  c.articulo = nombre->left(40);
  return true;
}

void GuardarCriteriosDotacion(const QString& config_ini, const TCriteriosDotacion& c) {
  // Deferred mode holds the writes until UpdateFile at the end; leaving that call out would lose
  // them.
  platform::TIniFile ini(config_ini, platform::TIniFile::WriteMode::Deferred);
  ini.WriteInteger(kSeccion, "CodFamilia", c.cod_familia);
  ini.WriteString(kSeccion, "Familia", c.familia);
  ini.WriteInteger(kSeccion, "CodArticulo", c.cod_articulo);
  ini.WriteString(kSeccion, "Articulo", c.articulo);
  ini.WriteInteger(kSeccion, "CodHerramienta", c.cod_herramienta);
  ini.WriteString(kSeccion, "Herramienta", c.herramienta);
  ini.WriteDate(kSeccion, "FechaDel", c.desde);
  ini.WriteDate(kSeccion, "FechaAl", c.hasta);
  ini.UpdateFile();
}

// The keys are the columns a new line takes from its vehicle. They are copied from the open
// vehicle's working values, so unsaved changes to the plate or type are included.
purchasing::TDocumentoLinea PadreDotacion(const TVehiculoAbierto& v, const QDate& hoy) {
  purchasing::TDocumentoLinea padre;
  padre.claves = {{"MATRICULA", engine::TValue(std::int32_t{v.codigo})},
                  {"S_MATRICULA", engine::TValue(v.matricula.toStdString())},
                  {"COD_UNIDAD", engine::TValue(v.cod_unidad.toStdString())},
                  {"TIPO_VEHI", engine::TValue(std::int32_t{v.tipo_vehi})},
                  {"S_TIPOVEHI", engine::TValue(v.s_tipovehi.toStdString())}};
  padre.fecha = hoy;
  return padre;
}

TPaginaDotacion::TPaginaDotacion(const calc::CalcContext& ctx, int vehiculo) : ctx_(ctx), vehiculo_(vehiculo) {}

// Showing the page restores the saved sort index but starts without a filter; saved criteria have
// to be applied through AplicarFiltro.
void TPaginaDotacion::Mostrar() {
  indice_ = platform::TIniFile(ctx_.estado->RutaConfigIni()).ReadString(kSeccion, "Indice", {}).toStdString();
  criterios_ = {};
  Refrescar();
}

// Reads everything again from the database, so the rows reflect edits made elsewhere. The tool's
// name filters only when a tool code is set; a leftover name with code 0 is ignored.
void TPaginaDotacion::Refrescar() {
  const TCondicionDotacion c = CondicionLineasDotacion(vehiculo_, criterios_.cod_familia,
                                                       criterios_.cod_articulo,
                                                       criterios_.cod_herramienta > 0 ? criterios_.herramienta
                                                                                      : QString(),
                                                       criterios_.desde, criterios_.hasta);
  const std::string& condicion = c.texto;
  // An unknown or empty index falls back to Codigo, which also breaks ties in the other two
  // orders.
  const char* orden = indice_ == "Orden_Fecha" ? "Fecha_Alta, Codigo"
                      : indice_ == "Orden_Herra" ? "S_Herramienta, Codigo"
                                                 : "Codigo";
  TConsulta q(ctx_, TBase::Principal,
              {"Select * Into Memory DbDotacion from Dotacion" + condicion, std::string("Order By ") + orden});
  c.Parametros(q);
  engine::TEngineQuery& r = q.Abrir();
  filas_.clear();
  for (r.First(); !r.Eof(); r.Next()) {
    TFilaDotacion f;
    f.codigo = calc::Entero(r.FieldByName("CODIGO"));
    f.fecha_alta = calc::Fecha(r.FieldByName("FECHA_ALTA"));
    f.herramienta = calc::Texto(r.FieldByName("S_HERRAMIENTA"));
    f.tipo = calc::Texto(r.FieldByName("TIPO"));
    f.medida = calc::Texto(r.FieldByName("MEDIDA"));
    f.notas = calc::Texto(r.FieldByName("NOTAS"));
    f.cantidad = calc::Numero(r.FieldByName("CANTIDAD"));
    f.precio = calc::Numero(r.FieldByName("PRECIO"));
    const engine::TField& alma = r.FieldByName("DESCONT_ALMA");
    f.almacen = !alma.IsNull() && alma.AsBoolean();
    // Converted for every row, even one without amounts, because the list carries the tax
    // percentage in any case.
    const app::shell::TCurrency tipo_impuesto =
        calc::PorcentajeImpuesto(ctx_, calc::Entero(r.FieldByName("TIPO_IMPUESTO")));
    f.tipo_impuesto = app::shell::Real(tipo_impuesto);
    // A line with neither quantity nor price keeps the default amounts.
    if (f.cantidad > 0 || f.precio > 0) {
      const app::shell::TCurrency cantidad = app::shell::Moneda(f.cantidad),
                                  precio = app::shell::Moneda(f.precio);
      // A line without quantity counts its price once: 3 units at 12.50 give 37.50, while quantity
      // 0 gives 12.50. Discount and tax are applied to this amount next.
      const app::shell::TCurrency importe = cantidad > 0 ? app::shell::Producto(cantidad, precio) : precio;
      const app::shell::TLineMoney m = app::shell::LineMoney(
          importe, calc::PorcentajeDescuento(ctx_, calc::Entero(r.FieldByName("TIPO_DESCUENTO"))),
          tipo_impuesto);
      f.base = app::shell::Real(m.BaseImponible);
      f.impuestos = app::shell::Real(m.Impuestos);
      f.total = app::shell::Real(m.Total);
    }
    filas_.push_back(f);
  }
}

void TPaginaDotacion::OrdenarPorColumna(const QString& titulo) {
  // Any other title keeps the current index; the list is still saved and read again.
  if (titulo == QStringLiteral("Fecha Alta")) indice_ = "Orden_Fecha";
  if (titulo == QStringLiteral("Herramientas")) indice_ = "Orden_Herra";
  platform::TIniFile(ctx_.estado->RutaConfigIni())
      .WriteString(kSeccion, "Indice", QString::fromStdString(indice_));
  Refrescar();
}

// Applies the criteria to this page only; storing them is up to the caller through
// GuardarCriteriosDotacion.
void TPaginaDotacion::AplicarFiltro(const TCriteriosDotacion& c) {
  criterios_ = c;
  Refrescar();
}

void TPaginaDotacion::EliminarFiltro() {
  criterios_ = {};
  // Unlike AplicarFiltro, this also overwrites the stored criteria, so the old filter does not
  // return the next time they are read.
  GuardarCriteriosDotacion(ctx_.estado->RutaConfigIni(), criterios_);
  Refrescar();
}

bool TPaginaDotacion::PuedeEjecutar(TAccion accion) const {
  const app::shell::TEstadoPrograma& e = *ctx_.estado;
  // Shows its message as a side effect. It stands after the rights check in each &&, so a user
  // without the right does not also get the message about the empty list.
  const auto vacia = [this](const char* titulo) {
    if (!filas_.empty()) return false;
    common::MostrarMensaje(titulo, "La base de datos de Dotación está vacía.", common::TipoMensaje::Error);
    return true;
  };
  switch (accion) {
    case TAccion::Anadir:
      return catalogos::ComprobarDerecho(e, e.fCrear());
    case TAccion::Editar:
      return catalogos::ComprobarDerecho(e, e.fModificar()) && !vacia("Error al editar Dotación.");
    case TAccion::Eliminar:
      return catalogos::ComprobarDerecho(e, e.fEliminar()) && !vacia("Error al eliminar Dotación.");
    // Renewing asks for the right to create, not to modify, although it changes an existing row.
    case TAccion::Renovar:
      return catalogos::ComprobarDerecho(e, e.fCrear()) && !vacia("Error al Renovar Dotación.");
    // The only action here with no rights check; it just needs rows. The rows are the filtered
    // ones, so a filter that matches nothing also blocks it.
    case TAccion::Acta:
      if (!filas_.empty()) return true;
      common::MostrarMensaje("Atención", "No hay datos para confeccionar el Acta", common::TipoMensaje::Atencion);
      return false;
  }
  return false;
}

// The date starts as today and can be changed before accepting. The line must exist, or the
// constructor throws.
TRenovacionDotacion::TRenovacionDotacion(const calc::CalcContext& ctx, calc::TEdicionDocumento& sesion, int linea)
    : fecha(ctx.Hoy()), ctx_(ctx), sesion_(sesion), linea_(linea) {
  TConsulta q(ctx_, TBase::Principal, {"Select S_Herramienta Into Memory DbLinea from Dotacion", "Where Codigo = :c"});
  q.Param("c").SetAsInteger(linea_);
  q.Abrir();
  if (q.q().IsEmpty()) throw std::runtime_error("Dotacion " + std::to_string(linea_) + " not found");
  herramienta_ = calc::Texto(q.Campo("S_HERRAMIENTA"));
}

bool TRenovacionDotacion::Aceptar() {
  if (!PuedeAceptar()) return false;
  warehouse::GuardarEditor(warehouse::TModoEdicion::Editar, [this] {
    calc::TTabla tabla(ctx_, TBase::Principal, "Dotacion");
    // Located again because the line may have been deleted since the constructor read it. This
    // comes before any journal entry, so a missing line leaves none behind.
    if (!tabla->Locate("CODIGO", linea_)) {
      throw std::runtime_error("Dotacion " + std::to_string(linea_) + " no longer exists");
    }
    const int articulo = calc::Entero(tabla.Campo("HERRAMIENTA"));
    const double cantidad = calc::Numero(tabla.Campo("CANTIDAD"));
    // Must precede the edit, so that the journal takes the line as it was. Article and quantity
    // are read from the same row beforehand and go along with the entry.
    sesion_.AnotarLinea(LineasDotacion(), linea_, calc::TAccionLinea::Renovar, false, articulo, cantidad);
    // The journal row just written is this line's latest "R" row: it
    // carries the replacement's date and reason.
    TConsulta ultima(ctx_, TBase::Local,
                     {"Select Codigo Into Memory DbAux from AuxDotacion", "Where Cod_Dotacion = :l and Accion = 'R'",
                      "Order By Codigo"});
    ultima.Param("l").SetAsInteger(linea_);
    // Ordered by Codigo, the last row is the newest; earlier renewals of the same line also have
    // "R" rows, and those must keep their own date and reason.
    ultima.Abrir().Last();
    TConsulta baja(ctx_, TBase::Local,
                   {"Update AuxDotacion Set Fecha_Baja = :f, Motivo_Baja = :m", "Where Codigo = :c"});
    baja.Param("f").SetAsDate(calc::DiaMotor(fecha));
    // Trimmed before cutting, so leading blanks do not use up the 40 characters.
    baja.Param("m").SetAsString(calc::Ansi(motivo.trimmed().left(40)));
    baja.Param("c").SetAsInteger(calc::Entero(ultima.Campo("CODIGO")));
    baja.Ejecutar();
    tabla->Edit();
    // The same date closes the old item in the journal and starts the new one here: a renewal
    // dated 10 May gives Fecha_Baja and FECHA_ALTA of 10 May.
    tabla.Campo("FECHA_ALTA").SetAsFloat(calc::DiaMotor(fecha));
    tabla.Campo("ACCION").SetAsString("R");
    tabla.Campo("fPRUEBA").SetAsBoolean(calc::ValorDatosPrueba());
    tabla->Post();
  });
  return true;
}

}  // namespace vehicles
