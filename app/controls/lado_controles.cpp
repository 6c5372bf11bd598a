/*
 * Lets the same control code serve vehicles and machines by describing each as a TLadoControles:
 * its table names, column names, texts and a few flags. The two descriptions are built once from a
 * table of name pairs and handed out by LadoVehiculos and LadoEquipos. The methods then either use
 * those names in their queries or branch on Equipos where the two sides differ in more than names,
 * as with deadlines and descriptions.
 */
#include "app/controls/lado_controles.h"

#include <cstddef>
#include <string>

#include "app/calc/historico.h"
#include "common/controles_fecha.h"
#include "common/util_sistema.h"

namespace controles {

using calc::TBase;
using calc::TConsulta;

namespace {

// The names each side gives the same thing, field by field: vehicles, then
// machines.
struct TNombreLado {
  // A pointer to a member, so that one loop can fill every text field of the description.
  const char* TLadoControles::*campo;
  const char* vehiculos;
  const char* equipos;
};

// A text field of TLadoControles that has no row here stays null on both sides, so a new one needs
// its pair added. The order of the rows does not matter. Some pairs differ only in part: NSTipo is
// S_CONTROL on both sides, while CSTipo and ASTipo are not.
constexpr TNombreLado kNombres[] = {
    {&TLadoControles::Datos, "DatosControles", "DatosControlesEqui"},
    {&TLadoControles::Avisos, "CaducaControles", "CaducaControlesEqui"},
    {&TLadoControles::Notas, "NotasControles", "NotasControlesEqui"},
    {&TLadoControles::Histo, "HistoControles", "HistoControlesEqui"},
    {&TLadoControles::HistoNotas, "HistoNotasControles", "HistoNotasConEqui"},
    {&TLadoControles::Tipos, "Controles", "ControlesEqui"},
    {&TLadoControles::Maestro, "Matriculas", "Equipos1"},
    {&TLadoControles::CMaestro, "MATRICULA", "COD_EQUIPO"},
    {&TLadoControles::CTipo, "TIPO_CONTROL", "COD_CONTROL"},
    {&TLadoControles::CSTipo, "S_TIPO_CONTROL", "S_CONTROL"},
    {&TLadoControles::CEmpreServ, "EMPRE_SERV", "EMPRESA_SERV"},
    {&TLadoControles::AMaestro, "MATRICULA", "COD_EQUIPO"},
    {&TLadoControles::ATipo, "TIPO_CONTROL", "COD_CONTROL"},
    {&TLadoControles::ASTipo, "S_TIPO_CONTROL", "S_CONTROL"},
    {&TLadoControles::NMaestro, "MATRICULA", "COD_EQUIPO"},
    {&TLadoControles::NTipo, "CONTROL", "COD_CONTROL"},
    {&TLadoControles::NSTipo, "S_CONTROL", "S_CONTROL"},
    {&TLadoControles::Renombrar, "TipoControl", "TipoControlEqui"},
    {&TLadoControles::Seccion, "ControlesVehi", "ControlesEqui"},
    {&TLadoControles::NombreMaestro, "Vehículo", "Equipo"},
    {&TLadoControles::TituloTipos, "Controles de Vehículos", "Controles de Equipos"},
    {&TLadoControles::ClaveIndice, "Indice", "OrdenIndice"},
    {&TLadoControles::ErrorEditar, "Error al editar Datos del Control.", "Error al editar Controles de Equipos."},
    {&TLadoControles::ErrorEliminar, "Error al eliminar Datos del Control.",
     "Error al eliminar Controles de Equipos."},
    {&TLadoControles::TablaVacia, "La base de datos de Datos de Controles está vacía.",
     "La base de datos de Controles de Equipos está vacía."},
};

// The braces set everything to null, zero or false before the loop fills in the names. What is not
// text cannot go in the table and is set by hand after it.
TLadoControles CrearLado(bool equipos) {
  TLadoControles l{};
  l.Equipos = equipos;
  for (const TNombreLado& n : kNombres) l.*n.campo = equipos ? n.equipos : n.vehiculos;
  l.Pagina = equipos ? 60 : 61;
  l.BorrarTipoBorraControles = !equipos;
  return l;
}

// A control row's master columns and the master row's columns they are
// copied from.
struct TCampoMaestro {
  const char* control;
  const char* maestro;
};

constexpr TCampoMaestro kCamposVehiculo[] = {
    {"MATRICULA", "CODIGO"},       {"S_MATRICULA", "MATRICULA"},   {"COD_UNIDAD", "COD_UNIDAD"},
    {"EMPRE_MATRI", "EMPRESA"},    {"S_EMPRE_MATRI", "S_EMPRESA"}, {"ESTADO_VEHI", "ESTADO_VEHI"},
    {"MARCA_VEHI", "MARCA"},       {"S_MARCA_VEHI", "S_MARCA"},    {"MODELO_VEHI", "MODELO"},
    {"S_MODELO_VEHI", "S_MODELO"}, {"TIPO_VEHI", "TIPO_VEHI"},     {"S_TIPO_VEHI", "S_TIPOVEHI"},
};

// COD_EQUIPO means different things in the two rows: in the control it is the machine's CODIGO,
// while the machine's own COD_EQUIPO goes to the control's COD_UNIDAD.
constexpr TCampoMaestro kCamposEquipo[] = {
    {"COD_EQUIPO", "CODIGO"},    {"COD_UNIDAD", "COD_EQUIPO"}, {"MATRI_EQUI", "MATRI_EQUI"},
    {"S_EQUIPO", "S_TIPO_EQUI"}, {"EMPRE_EQUI", "EMPRESA"},    {"S_EMPRE_EQUI", "S_EMPRESA"},
};

// A pair is skipped when either dataset lacks its column, so the same list works for datasets with
// fewer fields; a misspelt name would be skipped just as silently. N is taken from the array, so
// lists of any length can be passed.
template <std::size_t N>
void CopiarCampos(engine::TDataSet& destino, const engine::TDataSet& origen, const TCampoMaestro (&campos)[N]) {
  for (const TCampoMaestro& c : campos) {
    engine::TField* d = destino.FindField(c.control);
    engine::TField* o = origen.FindField(c.maestro);
    if (d != nullptr && o != nullptr) d->Assign(*o);
  }
}

// The master row of a code, read with the given columns.
class TFilaMaestro {
 public:
  // The query runs in the constructor. Check Existe before reading values, and read only columns
  // that were asked for in columnas.
  TFilaMaestro(const calc::CalcContext& ctx, const char* tabla, int maestro, const char* columnas = "*")
      : q_(ctx, TBase::Principal,
           {std::string("Select ") + columnas + " Into Memory DbMaestro from " + tabla, "Where Codigo = :c"}) {
    q_.Param("c").SetAsInteger(maestro);
    existe_ = !q_.Abrir().IsEmpty();
  }
  bool Existe() const { return existe_; }
  QString Texto(const char* campo) const { return calc::Texto(q_.Campo(campo)); }
  double Numero(const char* campo) const { return calc::Numero(q_.Campo(campo)); }

 private:
  TConsulta q_;
  bool existe_ = false;
};

}  // namespace

// Built on the first call and shared from then on, so callers may keep the reference.
const TLadoControles& LadoVehiculos() {
  static const TLadoControles lado = CrearLado(false);
  return lado;
}

const TLadoControles& LadoEquipos() {
  static const TLadoControles lado = CrearLado(true);
  return lado;
}

int TLadoControles::Margen(const calc::CalcContext& ctx) const {
  return Equipos ? ctx.Config().Dias_Equipos : ctx.Config().Dias_Seg;
}

// The limit itself counts: with a margin of 30, a control with 30 days left is within it and one
// with 31 is not. A control without a valid date is always within it.
bool TLadoControles::DentroPlazo(const calc::CalcContext& ctx, const QDate& caducidad) const {
  return !caducidad.isValid() || common::DiasRestantes(caducidad, ctx.Hoy()) <= Margen(ctx);
}

// For machines this is the same test as DentroPlazo, margin included. For vehicles the margin
// plays no part: a control dated the 10th is not expired on the 9th and is on the 10th.
bool TLadoControles::Caducado(const calc::CalcContext& ctx, const QDate& caducidad) const {
  if (Equipos) return DentroPlazo(ctx, caducidad);
  return !caducidad.isValid() || ctx.Hoy() >= caducidad;
}

void TLadoControles::CopiarMaestro(const calc::CalcContext& ctx, int maestro) const {
  if (Equipos) {
    calc::CopiarRegistroEqui(ctx, maestro);
  } else {
    calc::CopiarRegistroMatri(ctx, maestro);
  }
}

// Only fills the fields of f; posting the row is left to the caller.
void TLadoControles::LlenarMaestro(engine::TDataSet& f, const engine::TDataSet& m) const {
  if (Equipos) {
    CopiarCampos(f, m, kCamposEquipo);
  } else {
    CopiarCampos(f, m, kCamposVehiculo);
  }
}

// Asks for the code column alone, as only the presence of the row matters.
bool TLadoControles::ExisteMaestro(const calc::CalcContext& ctx, int maestro) const {
  return TFilaMaestro(ctx, Maestro, maestro, "Codigo").Existe();
}

// Gives "type, registration / code" for a machine and "make model, plate / unit" for a vehicle.
// The part from the slash on is dropped when the code is empty, and an unknown master gives an
// empty text.
QString TLadoControles::DescribirMaestro(const calc::CalcContext& ctx, int maestro) const {
  const TFilaMaestro v(ctx, Maestro, maestro);
  if (!v.Existe()) return {};
  QString texto = Equipos ? v.Texto("S_TIPO_EQUI") + ", " + v.Texto("MATRI_EQUI")
                          : v.Texto("S_MARCA") + " " + v.Texto("S_MODELO") + ", " + v.Texto("MATRICULA");
  const QString unidad = v.Texto(Equipos ? "COD_EQUIPO" : "COD_UNIDAD");
  if (!unidad.isEmpty()) texto += " / " + unidad;
  return texto;
}

// An unknown master differs by side: machines give an empty text, vehicles keep the bare "
// Controles - " caption.
QString TLadoControles::Info(const calc::CalcContext& ctx, int maestro) const {
  const TFilaMaestro v(ctx, Maestro, maestro);
  if (Equipos) {
    if (!v.Existe()) return {};
    return " Matrícula: " + v.Texto("MATRI_EQUI") + ",  Código: " + v.Texto("COD_EQUIPO") +
           ",  Horas: " + common::FormatearNumero(v.Numero("HORAS_TRABAJO"), 2);
  }
  if (!v.Existe()) return " Controles - ";
  return " Controles - " + v.Texto("MATRICULA") + " " + v.Texto("S_MARCA") + " " + v.Texto("S_MODELO");
}

}  // namespace controles
