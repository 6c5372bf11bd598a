/*
 * Defines the vehicle and equipment catalogues and supplies the editors, cascaded deletions and
 * renames they need. CatalogoVehi looks up a definition in a table built once, and
 * TListaCatalogoVehi uses it to choose the editor for its catalogue. The editors of brands, models
 * and equipment tasks replace the plain row deletion with one that first removes the dependent
 * rows, all in one unit of work. The catalogue value travels with each editor, so the same classes
 * serve vehicles and equipment and reach the right tables.
 */
#include "app/vehicles/catalogos_vehiculos.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/calc/calc_datos.h"
#include "app/calc/renombrar.h"

// The entries name only the members that differ from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace vehicles {

namespace {

using catalogos::TBanderasEditor;
using catalogos::TDefinicionCatalogo;

// The vehicle catalogues are not entries of the framework's own list; they
// carry codes of their own, which no framework switch knows.
catalogos::TCatalogo CodigoFramework(TCatalogoVehi c) {
  return static_cast<catalogos::TCatalogo>(100 + static_cast<int>(c));
}

// `campo` fills three roles: the name field, the only field listed and the only one put in upper
// case. It is therefore copied, while the other texts are moved. `renombrar` is the kind later
// passed to the rename function, so it must match what that function expects.
TDefinicionCatalogo Entrada(TCatalogoVehi c, std::string tabla, std::string campo, QString titulo, QString objeto,
                            std::string renombrar, QString nombre_error, QString vacia) {
  TDefinicionCatalogo d{.catalogo = CodigoFramework(c),
                        .tabla = std::move(tabla),
                        .campo_nombre = campo,
                        .titulo_lista = std::move(titulo),
                        .objeto = std::move(objeto),
                        .campos = {campo},
                        .mayusculas = {campo}};
  d.tipo_renombrar = std::move(renombrar);
  d.banderas = TBanderasEditor{.anadir_registro = true, .editar_registro = true, .eliminar_registro = true};
  d.error_editar = QStringLiteral("Error al editar ") + nombre_error + QStringLiteral(".");
  d.error_eliminar = QStringLiteral("Error al eliminar ") + nombre_error + QStringLiteral(".");
  d.texto_vacia = QStringLiteral("La base de datos de ") + vacia + QStringLiteral(" está vacía.");
  return d;
}

std::vector<TDefinicionCatalogo> Construir() {
  std::vector<TDefinicionCatalogo> d;
  d.push_back(Entrada(TCatalogoVehi::Marcas, "Marcas", "MARCA", "Marcas", "Marca", "MarcaVehi", "Marca", "Marcas"));
  d.push_back(Entrada(TCatalogoVehi::Modelos, "Modelos", "MODELO", "Modelos de Vehículos", "Modelo", "ModeloVehi",
                      "Modelo", "Modelos"));
  TDefinicionCatalogo loca = Entrada(TCatalogoVehi::LocaVehi, "LocaVehi", "LOCALIZACION", "Localización de Vehículos",
                                     "Localización de Vehículo", "LocaVehi", "Localización de Vehículo",
                                     "Localizaciónes de Vehículos");
  // Entrada turns on all three flags; this is the one entry that then switches deletion off. The
  // equipment locations keep it.
  loca.banderas.eliminar_registro = false;
  d.push_back(loca);
  d.push_back(Entrada(TCatalogoVehi::TipoVehi, "TipoVehi", "TIPO_VEHI", "Tipos de Vehículos", "Tipo de Vehículo",
                      "TipoVehi", "Tipo de Vehículo", "Tipos de Vehículos"));
  d.push_back(Entrada(TCatalogoVehi::MarcasEqui, "MarcasEqui", "MARCA", "Marcas", "Marca", "MarcaEqui", "Marca",
                      "Marcas"));
  d.push_back(Entrada(TCatalogoVehi::ModelosEqui, "ModelosEqui", "MODELO", "Modelos de Equipos", "Modelo",
                      "ModeloEqui", "Modelo", "Modelos"));
  d.push_back(Entrada(TCatalogoVehi::TiposEqui, "TiposEqui", "EQUIPO", "Tipos de Equipos", "Tipos de Equipos",
                      "TipoEqui", "Tipos de Equipos", "Tipos de Equipos"));
  d.push_back(Entrada(TCatalogoVehi::LocaEqui, "LocaEqui", "LOCALIZACION", "Localización de Equipos",
                      "Localización de Equipo", "LocaEqui", "Localización de Equipo", "Localizaciones de Equipos"));
  d.push_back(Entrada(TCatalogoVehi::TareasEqui, "TareasManttoEqui", "TAREA", "Tareas de Mantto. de Equipos",
                      "Tarea de Mantenimiento", "TareaEqui", "Tarea de Mantenimiento de Equipos",
                      "Tareas de Mantenimiento de Equipos"));
  return d;
}

const std::vector<TDefinicionCatalogo>& Definiciones() {
  // Built on the first call and never changed, so the references that CatalogoVehi returns stay
  // valid while the program runs.
  static const std::vector<TDefinicionCatalogo> definiciones = Construir();
  return definiciones;
}

// Deletes every row of `tabla` that `filtro` selects (table components, so
// that a row another workstation holds stops the deletion).
void BorrarFiltradas(const calc::CalcContext& ctx, const char* tabla, const std::string& filtro) {
  calc::TTabla t(ctx, calc::TBase::Principal, tabla);
  // The filter stays on while rows are deleted, so each deletion shrinks the visible set and the
  // loop ends when it is empty, with no call to Next. An exception from Delete leaves the loop and
  // the caller's unit of work unconfirmed.
  t->SetFilter(filtro);
  t->SetFiltered(true);
  t->First();
  while (!t->IsEmpty()) t->Delete();
}

// Deletes the row the component stands on when it is row `codigo`.
void BorrarActual(engine::TEngineTable& tabla, int codigo) {
  // A pending edit or insert is cancelled first, which can leave the component on another row; the
  // code is compared afterwards so that only the intended row is deleted. If it does not match,
  // nothing is deleted here.
  if (tabla.State() != engine::TDataSetState::dsBrowse) tabla.Cancel();
  if (!tabla.IsEmpty() && tabla.FieldByName("CODIGO").AsInteger() == codigo) tabla.Delete();
}

}  // namespace

const TDefinicionCatalogo& CatalogoVehi(TCatalogoVehi catalogo) {
  for (const TDefinicionCatalogo& d : Definiciones()) {
    if (d.catalogo == CodigoFramework(catalogo)) return d;
  }
  // Reached only by a value that Construir gives no entry.
  throw std::out_of_range("catálogo de vehículos desconocido");
}

const std::vector<TCatalogoVehi>& CatalogosVehi() {
  static const std::vector<TCatalogoVehi> todos = {TCatalogoVehi::Marcas, TCatalogoVehi::Modelos,
                                                   TCatalogoVehi::LocaVehi, TCatalogoVehi::TipoVehi};
  return todos;
}

const std::vector<TCatalogoVehi>& CatalogosEqui() {
  static const std::vector<TCatalogoVehi> todos = {TCatalogoVehi::MarcasEqui, TCatalogoVehi::ModelosEqui,
                                                   TCatalogoVehi::TiposEqui, TCatalogoVehi::LocaEqui,
                                                   TCatalogoVehi::TareasEqui};
  return todos;
}

// Maps a brands catalogue to its models catalogue; any other value comes back unchanged. MarcasDe
// is the reverse.
TCatalogoVehi ModelosDe(TCatalogoVehi marcas) {
  if (marcas == TCatalogoVehi::Marcas) return TCatalogoVehi::Modelos;
  if (marcas == TCatalogoVehi::MarcasEqui) return TCatalogoVehi::ModelosEqui;
  return marcas;
}

TCatalogoVehi MarcasDe(TCatalogoVehi modelos) {
  if (modelos == TCatalogoVehi::Modelos) return TCatalogoVehi::Marcas;
  if (modelos == TCatalogoVehi::ModelosEqui) return TCatalogoVehi::MarcasEqui;
  return modelos;
}

const char* IntervalosDe(TCatalogoVehi modelos) {
  // Every value except ModelosEqui selects the vehicles' table, so callers must pass the models
  // catalogue: MarcasEqui would give "Intervalos".
  return modelos == TCatalogoVehi::ModelosEqui ? "IntervalosEqui" : "Intervalos";
}

void BorrarIntervalosModelo(const calc::CalcContext& ctx, int modelo, TCatalogoVehi modelos) {
  // Opens no unit of work, so that BorrarModelo and BorrarMarca can each call it within their own.
  BorrarFiltradas(ctx, IntervalosDe(modelos), "Modelo = " + std::to_string(modelo));
}

void BorrarModelo(const calc::CalcContext& ctx, int modelo, engine::TEngineTable& tabla, TCatalogoVehi modelos) {
  calc::TUnidadTrabajo uow(ctx);
  // The intervals go before the model they point to. If either deletion throws, Confirmar is not
  // reached and both are undone.
  BorrarIntervalosModelo(ctx, modelo, modelos);
  BorrarActual(tabla, modelo);
  uow.Confirmar();
}

void BorrarMarca(const calc::CalcContext& ctx, int marca, engine::TEngineTable& tabla, TCatalogoVehi marcas) {
  const TCatalogoVehi catalogo_modelos = ModelosDe(marcas);
  calc::TUnidadTrabajo uow(ctx);
  {
    // The inner block closes the models table before the brand is deleted and the unit confirmed.
    calc::TTabla modelos(ctx, calc::TBase::Principal, CatalogoVehi(catalogo_modelos).tabla);
    modelos->SetFilter("CodMarca = " + std::to_string(marca));
    modelos->SetFiltered(true);
    modelos->First();
    while (!modelos->IsEmpty()) {
      // The model's code is read while its row still exists, since its intervals are found by that
      // code. For a brand with models 7 and 9, the order is intervals of 7, model 7, intervals of
      // 9, model 9, then the brand.
      BorrarIntervalosModelo(ctx, modelos.Campo("CODIGO").AsInteger(), catalogo_modelos);
      modelos->Delete();
    }
  }
  BorrarActual(tabla, marca);
  uow.Confirmar();
}

void BorrarTareaEqui(const calc::CalcContext& ctx, int tarea, engine::TEngineTable& tabla) {
  calc::TUnidadTrabajo uow(ctx);
  // These four tables refer to the task by its code in a field named Tarea. A new table that does
  // the same must be added here, or its rows would outlive the task.
  for (const char* dependiente : {"IntervalosEqui", "ProxManttoEqui", "TareasMttoEquiRealizadas", "QMttoPdteEqui"})
    BorrarFiltradas(ctx, dependiente, "Tarea = " + std::to_string(tarea));
  BorrarActual(tabla, tarea);
  uow.Confirmar();
}

catalogos::TRenombrar RenombrarCatalogoEqui(const calc::CalcContext& ctx) {
  // The context is captured by value because the returned function outlives this call. It opens no
  // transaction of its own: in an edit it runs inside the unit that the editor's Aceptar holds.
  return [ctx](const QString& nuevo, const QString& anterior, std::string_view tipo) {
    if (tipo != "TipoEqui") {
      calc::RenombrarValorEnTablas(ctx, nuevo, anterior, tipo);
      return;
    }
    // The equipment type is renamed here, table by table, since the field holding the copy is not
    // named alike in all three. Other kinds go to the shared rename above.
    const std::pair<const char*, const char*> copias[] = {
        {"Equipos1", "S_Tipo_Equi"}, {"IntervalosEqui", "S_Tipo_Equi"}, {"QManttoEqui", "S_Equipo"}};
    for (const auto& [tabla, campo] : copias) {
      // Changes the rows whose copy equals the old name: renaming "GRUA" to "GRUA MOVIL" rewrites
      // each "GRUA" in the three tables. The names are bound as parameters, so a quote in one does
      // not break the statement.
      calc::TConsulta q(ctx, calc::TBase::Principal,
                        {std::string("Update ") + tabla + " Set " + campo + " = :n", std::string("Where ") + campo + " = :a"});
      q.Param("n").SetAsString(calc::Ansi(nuevo));
      q.Param("a").SetAsString(calc::Ansi(anterior));
      q.Ejecutar();
    }
  };
}

TEditorMarcaVehi::TEditorMarcaVehi(const calc::CalcContext& ctx, engine::TEngineTable& marcas,
                                   catalogos::TRenombrar renombrar, TCatalogoVehi catalogo)
    : TEditorCatalogoVehi(ctx, CatalogoVehi(catalogo), marcas, std::move(renombrar)), catalogo_(catalogo) {}

void TEditorMarcaVehi::BorrarRegistro() {
  // The catalogue given to the constructor decides whether the deletion reaches vehicle or
  // equipment models and intervals.
  BorrarMarca(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), tabla_, catalogo_);
}

TEditorModelos::TEditorModelos(const calc::CalcContext& ctx, engine::TEngineTable& modelos,
                               engine::TEngineTable& marcas, catalogos::TRenombrar renombrar, TCatalogoVehi catalogo)
    : TEditorCatalogoVehi(ctx, CatalogoVehi(catalogo), modelos, std::move(renombrar)),
      marcas_(marcas),
      catalogo_(catalogo) {}

void TEditorModelos::PrepararPost() {
  TEditorCatalogoVehi::PrepararPost();
  // A model cannot be saved without a brand. In an edit the rename has already run by this point,
  // and the exception makes Aceptar's unit undo it.
  if (!marcas_.Active() || marcas_.IsEmpty()) throw std::runtime_error("No hay ninguna marca para el modelo.");
  // The brand is taken from the row `marcas_` stands on, in edits as well as in new models. The
  // caller must keep that table on the intended brand, or saving moves the model to another one.
  tabla_.FieldByName("CODMARCA").SetAsInteger(marcas_.FieldByName("CODIGO").AsInteger());
  // The text copy of the brand is written only where the models table has such a field.
  if (engine::TField* texto = tabla_.FindField("S_MARCA")) texto->SetAsString(marcas_.FieldByName("MARCA").AsString());
}

void TEditorModelos::BorrarRegistro() {
  BorrarModelo(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), tabla_, catalogo_);
}

TEditorTareaEqui::TEditorTareaEqui(const calc::CalcContext& ctx, engine::TEngineTable& tareas,
                                   catalogos::TRenombrar renombrar)
    : TEditorCatalogoVehi(ctx, CatalogoVehi(TCatalogoVehi::TareasEqui), tareas, std::move(renombrar)) {}

void TEditorTareaEqui::BorrarRegistro() { BorrarTareaEqui(ctx_, tabla_.FieldByName("CODIGO").AsInteger(), tabla_); }

// The factory keeps references to `ctx` and `tabla` and the pointer `marcas`, so all of them must
// outlive the list.
TListaCatalogoVehi::TListaCatalogoVehi(const calc::CalcContext& ctx, TCatalogoVehi catalogo,
                                       engine::TEngineTable& tabla, engine::TEngineTable* marcas)
    : TListaRenombraAlGuardar(
          ctx, CatalogoVehi(catalogo), tabla,
          [&ctx, catalogo, &tabla, marcas](catalogos::TRenombrar renombrar) -> std::unique_ptr<TEditorCatalogoVehi> {
            switch (catalogo) {
              case TCatalogoVehi::Marcas:
              case TCatalogoVehi::MarcasEqui:
                return std::make_unique<TEditorMarcaVehi>(ctx, tabla, std::move(renombrar), catalogo);
              case TCatalogoVehi::Modelos:
              case TCatalogoVehi::ModelosEqui:
                // A models list can be built without the brands table; the exception comes only
                // when it first makes an editor.
                if (marcas == nullptr) throw std::logic_error("los modelos necesitan la tabla de marcas");
                return std::make_unique<TEditorModelos>(ctx, tabla, *marcas, std::move(renombrar), catalogo);
              case TCatalogoVehi::TareasEqui:
                return std::make_unique<TEditorTareaEqui>(ctx, tabla, std::move(renombrar));
              // The remaining catalogues, locations and types, take the common editor, without a
              // cascade of their own.
              default:
                return std::make_unique<TEditorCatalogoVehi>(ctx, CatalogoVehi(catalogo), tabla,
                                                             std::move(renombrar));
            }
          }),
      catalogo_(catalogo) {
  const std::vector<TCatalogoVehi>& equipos = CatalogosEqui();
  // Assigned after the base constructor has run, yet it reaches every editor, because the factory
  // reads Renombrar each time it makes one. Vehicle lists keep the rename they already have.
  if (std::find(equipos.begin(), equipos.end(), catalogo) != equipos.end()) Renombrar = RenombrarCatalogoEqui(ctx);
}

}  // namespace vehicles
