/*
 * Runs the add, edit and delete actions of one catalogue list over a table it shares with the
 * editors it creates. Each action checks the user's right, sets ModoEdicion in the shared state,
 * makes and shows the editor, hands it to the window callback and closes it. The outcome comes
 * back through flags in that same state. Only an edit acts on it here, by renaming the value
 * elsewhere and refreshing dependent tables.
 */
#include "app/catalogues/lista_catalogo.h"

#include <exception>

#include "app/calc/calc_datos.h"
#include "app/calc/renombrar.h"
#include "app/catalogues/editor_equipos_epi.h"
#include "app/catalogues/editor_proveedores.h"
#include "app/catalogues/tipo_combustible.h"
#include "common/excepciones.h"
#include "common/mensajes.h"

namespace catalogos {

// Captures the context by copy, so the returned function keeps no reference to the caller's
// object; what the context points to must still outlive it.
TRenombrar RenombrarEnTablas(const calc::CalcContext& ctx) {
  return [ctx](const QString& nuevo, const QString& anterior, std::string_view tipo) {
    calc::RenombrarValorEnTablas(ctx, nuevo, anterior, tipo);
  };
}

bool ComprobarDerecho(const app::shell::TEstadoPrograma& estado, bool derecho) {
  if (derecho) return true;
  common::MostrarMensaje(QStringLiteral("Atención"), common::MensajeSinDerechos(estado.sUsuario),
                         common::TipoMensaje::Atencion);
  return false;
}

std::unique_ptr<TEditorCatalogo> CrearEditorCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def,
                                                     engine::TEngineTable& tabla) {
  switch (def.catalogo) {
    case TCatalogo::EquiposEpi:
      return std::make_unique<TEditorEquiposEpi>(ctx, tabla);
    case TCatalogo::Proveedores:
      return std::make_unique<TEditorProveedores>(ctx, tabla);
    case TCatalogo::TiposCombustible:
      return std::make_unique<TEditorTipoCombustible>(ctx, tabla);
    default:
      return std::make_unique<TEditorCatalogo>(ctx, def, tabla);
  }
}

// CrearEditor holds references, not copies, so the context, the definition and the table must all
// outlive the list.
TListaCatalogo::TListaCatalogo(const calc::CalcContext& ctx, const TDefinicionCatalogo& def,
                               engine::TEngineTable& tabla)
    : Renombrar(RenombrarEnTablas(ctx)),
      CrearEditor([&ctx, &def, &tabla] { return CrearEditorCatalogo(ctx, def, tabla); }),
      ctx_(ctx),
      estado_(*ctx.estado),
      def_(def),
      tabla_(tabla) {}

TAccionesLista TListaCatalogo::Acciones() const {
  TAccionesLista a;
  // In picker mode adding stays on, editing and deleting go off, and printing goes off too when
  // auxiliar_imprimir is set.
  if (def_.auxiliar && estado_.ModoTablaAuxiliar) {
    a.editar = false;
    a.eliminar = false;
    a.imprimir = !def_.auxiliar_imprimir;
  }
  return a;
}

QString TListaCatalogo::NumRegistros() const {
  return tabla_.Active() ? QString::number(tabla_.RecordCount()) : QStringLiteral("0");
}

void TListaCatalogo::Anadir(const Abridor& abrir) {
  if (def_.derechos && def_.derecho_crear && !ComprobarDerecho(estado_, estado_.fCrear())) return;
  estado_.ModoEdicion = 1;
  std::unique_ptr<TEditorCatalogo> editor = CrearEditor();
  editor->Mostrar();
  abrir(*editor);
  editor->Cerrar();
}

// Catalogues with editar_registro report through RegistroEditado, the others through
// DialogoAceptado. Editar clears the first after use so that it does not carry over to the next
// edit.
bool TListaCatalogo::EditadoAceptado() const {
  return def_.banderas.editar_registro ? estado_.RegistroEditado : estado_.DialogoAceptado;
}

void TListaCatalogo::Editar(const Abridor& abrir) {
  if (def_.derechos && def_.derecho_modificar && !ComprobarDerecho(estado_, estado_.fModificar())) return;
  if (def_.auxiliar && estado_.ModoTablaAuxiliar) return;
  if (tabla_.IsEmpty()) {
    common::MostrarMensaje(def_.error_editar, def_.texto_vacia, common::TipoMensaje::Error);
    return;
  }
  estado_.ModoEdicion = 2;
  std::unique_ptr<TEditorCatalogo> editor = CrearEditor();
  try {
    tabla_.Edit();
  } catch (...) {
    common::tExcepcion::Procesar(std::current_exception(), kErrorEditar);
    return;
  }
  // The old name must be read before the window opens; afterwards the row may hold the new one,
  // and TrasEditar compares the two.
  const QString anterior = editor->Texto(def_.campo_nombre);
  estado_.NombreAnterior = anterior;
  if (def_.tasa) estado_.TipoAnterior = tabla_.FieldByName(def_.campo_nombre).AsFloat();
  editor->Mostrar();
  abrir(*editor);
  editor->Cerrar();
  TrasEditar(EditadoAceptado(), anterior);
  estado_.NombreAnterior.clear();
  if (def_.banderas.editar_registro) estado_.RegistroEditado = false;
}

// The rename needs a name that really changed, while the refreshes follow any accepted edit. They
// come after the rename so that they can pick up its result.
void TListaCatalogo::TrasEditar(bool aceptado, const QString& anterior) {
  if (!aceptado) return;
  if (!def_.tipo_renombrar.empty()) {
    const QString nuevo = calc::Texto(tabla_.FieldByName(def_.campo_nombre));
    if (nuevo != anterior && Renombrar) Renombrar(nuevo, anterior, def_.tipo_renombrar);
  }
  if (!def_.tabla_refrescada.empty() && RefrescarTabla) RefrescarTabla(def_.tabla_refrescada);
  if (RefrescarTabla) {
    for (const std::string& tabla : def_.tablas_refrescadas) RefrescarTabla(tabla);
  }
}

void TListaCatalogo::Eliminar(const Abridor& abrir) {
  if (def_.derechos && def_.derecho_eliminar && !ComprobarDerecho(estado_, estado_.fEliminar())) return;
  if (def_.auxiliar && estado_.ModoTablaAuxiliar) return;
  if (tabla_.IsEmpty()) {
    common::MostrarMensaje(def_.error_eliminar, def_.texto_vacia, common::TipoMensaje::Error);
    return;
  }
  // Nothing is deleted by the list itself: mode 3 tells the editor what the window is for.
  estado_.ModoEdicion = 3;
  std::unique_ptr<TEditorCatalogo> editor = CrearEditor();
  editor->Mostrar();
  abrir(*editor);
  editor->Cerrar();
}

}  // namespace catalogos
