/*
 * Lists, saves and deletes the rows of five name catalogues through the same functions, with
 * DefCatalogoEqui supplying the table, field and width of each. Other tables hold the names as
 * text, so a save that changes a name also rewrites those copies, in the same unit of work.
 * Deletion works downwards, from a brand to its models and from a model to its intervals, before
 * the row itself goes.
 */
#include "app/equipment/catalogos_equipo.h"

#include "app/calc/calc_datos.h"
#include "app/calc/renombrar.h"
#include "app/equipment/intervalos_equipo.h"
#include "common/mensajes.h"

namespace equipos {

using calc::TBase;
using calc::TConsulta;

// Indexed by the enum's value, so the rows must keep the order of TCatalogoEqui: Localizaciones is
// 3 and gives LocaEqui.
const TDefCatalogoEqui& DefCatalogoEqui(TCatalogoEqui c) {
  static const TDefCatalogoEqui defs[] = {
      {"TiposEqui", "EQUIPO", 40, "Tipos de Equipos", "Tipo de Equipo"},
      {"MarcasEqui", "MARCA", 20, "Marcas de Equipos", "Marca"},
      {"ModelosEqui", "MODELO", 20, "Modelos de Equipos", "Modelo"},
      {"LocaEqui", "LOCALIZACION", 40, "Localizacion de Equipos", "Localización"},
      {"TareasManttoEqui", "TAREA", 40, "Tareas de Mantenimiento (Equipos)", "Tarea"},
  };
  return defs[static_cast<int>(c)];
}

// The brand counts for models alone. The other catalogues select Codigo twice, which keeps three
// columns in the query, and return Marca as 0.
std::vector<TFilaCatalogoEqui> FilasCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int marca) {
  const TDefCatalogoEqui& d = DefCatalogoEqui(c);
  const bool modelos = c == TCatalogoEqui::Modelos;
  TConsulta q(ctx, TBase::Principal,
              {"Select Codigo, " + std::string(d.campo) + (modelos ? ", CodMarca" : ", Codigo") +
               " Into Memory DbCatalogoEqui from " + d.tabla});
  if (modelos && marca > 0) q.Linea("Where CodMarca = :m");
  q.Linea("Order By " + std::string(d.campo) + ", Codigo");
  if (modelos && marca > 0) q.Param("m").SetAsInteger(marca);
  std::vector<TFilaCatalogoEqui> v;
  for (engine::TEngineQuery& r = q.Abrir(); !r.Eof(); r.Next())
    v.push_back({calc::Entero(r.Fields(0)), calc::Texto(r.Fields(1)), modelos ? calc::Entero(r.Fields(2)) : 0});
  return v;
}

namespace {

// The kind that calc::RenombrarValorEnTablas expects; nullptr sends the rename to RenombrarTipo.
const char* TipoRenombrar(TCatalogoEqui c) {
  switch (c) {
    case TCatalogoEqui::Marcas: return "MarcaEqui";
    case TCatalogoEqui::Modelos: return "ModeloEqui";
    case TCatalogoEqui::Localizaciones: return "LocaEqui";
    case TCatalogoEqui::Tareas: return "TareaEqui";
    case TCatalogoEqui::Tipos: return nullptr;
  }
  return nullptr;
}

// A type's stored copies (no rename kind of its own).
void RenombrarTipo(const calc::CalcContext& ctx, const QString& nuevo, const QString& anterior) {
  // The copies carry no code to match on here, so they are found by the old text.
  const std::pair<const char*, const char*> copias[] = {
      {"Equipos1", "S_Tipo_Equi"}, {"IntervalosEqui", "S_Tipo_Equi"}, {"QManttoEqui", "S_Equipo"}};
  for (const auto& [tabla, campo] : copias) {
    TConsulta q(ctx, TBase::Principal,
                {std::string("Update ") + tabla + " Set " + campo + " = :n", std::string("Where ") + campo + " = :a"});
    q.Param("n").SetAsString(calc::Ansi(nuevo));
    q.Param("a").SetAsString(calc::Ansi(anterior));
    q.Ejecutar();
  }
}

int BorrarFila(const calc::CalcContext& ctx, const char* tabla, int codigo) {
  TConsulta q(ctx, TBase::Principal, {std::string("Delete from ") + tabla, "Where Codigo = :c"});
  q.Param("c").SetAsInteger(codigo);
  return static_cast<int>(q.Ejecutar());
}

}  // namespace

int GuardarCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int codigo, const QString& nombre, int marca) {
  const TDefCatalogoEqui& d = DefCatalogoEqui(c);
  // Trimmed before it is cut: a brand of 25 characters keeps its first 20, and one made of spaces
  // is refused before any transaction opens.
  const QString texto = nombre.trimmed().left(d.ancho);
  if (texto.isEmpty()) {
    common::MostrarMensaje(QStringLiteral("Atención"), QStringLiteral("El campo no puede estar vacío"),
                           common::TipoMensaje::Atencion);
    return 0;
  }
  calc::TUnidadTrabajo uow(ctx);
  calc::TTabla t(ctx, TBase::Principal, d.tabla);
  QString anterior;
  if (codigo == 0) {
    t->Append();
  } else {
    if (!t->Locate("CODIGO", engine::TValue(codigo))) throw std::runtime_error("El registro no existe");
    // The old name has to be read before the field is overwritten, since the copies are searched
    // by it.
    anterior = calc::Texto(t.Campo(d.campo));
    t->Edit();
  }
  t.Campo(d.campo).SetAsString(calc::Ansi(texto));
  // A new model takes the brand as given, even 0; renaming with 0 keeps the brand it has.
  if (c == TCatalogoEqui::Modelos && (codigo == 0 || marca > 0)) t.Campo("CODMARCA").SetAsInteger(marca);
  t.Campo("fPrueba").SetAsBoolean(calc::ValorDatosPrueba());
  t->Post();
  // Read from the posted row, so an addition returns its own code and not the 0 passed in.
  const int dado = calc::Entero(t.Campo("CODIGO"));
  // Compared after trimming and cutting, so a save that leaves the stored name as it was touches
  // no copies.
  if (codigo != 0 && anterior != texto) {
    if (const char* tipo = TipoRenombrar(c)) {
      calc::RenombrarValorEnTablas(ctx, texto, anterior, tipo);
    } else {
      RenombrarTipo(ctx, texto, anterior);
    }
  }
  uow.Confirmar();
  return dado;
}

int BorrarCatalogoEqui(const calc::CalcContext& ctx, TCatalogoEqui c, int codigo) {
  calc::TUnidadTrabajo uow(ctx);
  int intervalos = 0;
  if (c == TCatalogoEqui::Marcas) {
    // Needs a real brand code, because 0 would list the models of all brands. A brand whose two
    // models have 3 and 1 intervals returns 4.
    for (const TFilaCatalogoEqui& m : FilasCatalogoEqui(ctx, TCatalogoEqui::Modelos, codigo)) {
      intervalos += BorrarIntervalosModelo(ctx, m.Codigo);
      BorrarFila(ctx, "ModelosEqui", m.Codigo);
    }
  } else if (c == TCatalogoEqui::Modelos) {
    intervalos += BorrarIntervalosModelo(ctx, codigo);
  }
  BorrarFila(ctx, DefCatalogoEqui(c).tabla, codigo);
  uow.Confirmar();
  return intervalos;
}

}  // namespace equipos
