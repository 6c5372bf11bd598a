// The catalogues of the fleet program as data: each entry says which table
// and name field a catalogue keeps, the object name of its editor
// captions, the fields its editor remembers, the rights it asks, how it
// behaves when opened as an auxiliary table of another editor, the kind it
// renames with, the flags its editor sets and its empty-table texts. The
// list and editor controllers (lista_catalogo.h, editor_catalogo.h) run
// every catalogue from its entry.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace catalogos {

enum class TCatalogo {
  Cargos,
  Descuentos,
  Impuestos,
  GruposRepu,
  Proveedores,
  Talleres,
  TiposCombustible,
  Empresas,
  EquiposEpi,
  MedidasNeu,
  GrupoAverias,
  Servicios,
  FormasPagoCombus,
  SurtidoresCombus,
  DepositosCombus,
  ClientesRuta,
  ItinerariosRuta,
  ServicioRuta,
  TipoGastoRuta,
};

// What the Escape key does in an editor.
enum class TEscape {
  Ninguno,           // nothing
  PreguntaSiCambia,  // closes at once while the name is unchanged, else asks
  SiemprePregunta,   // always asks
};

// The program-wide flags an editor sets after each kind of success.
struct TBanderasEditor {
  bool anadir_registro = true;   // RegistroAnadido on an addition
  bool anadir_dialogo = false;   // DialogoAceptado on an addition
  bool editar_registro = true;   // RegistroEditado on an edit
  bool editar_dialogo = false;   // DialogoAceptado on an edit
  bool eliminar_registro = false;  // RegistroEliminado on a deletion
  bool eliminar_dialogo = false;   // DialogoAceptado on a deletion
};

struct TDefinicionCatalogo {
  TCatalogo catalogo;
  std::string tabla;         // "Talleres"
  std::string campo_nombre;  // "TALLER"
  QString titulo_lista;      // "Talleres"
  QString objeto;            // "Taller": "Añadir Taller", "Editar Taller" ...
  QString titulo_columna;    // "Taller": the list's column of names
  // The fields the editor edits and remembers in edit mode, name first.
  std::vector<std::string> campos;
  // Texts typed in capitals.
  std::vector<std::string> mayusculas;
  bool derechos = true;           // create, modify and delete rights asked
  // With `derechos`, which of the three each action asks (outside pumps:
  // modify only).
  bool derecho_crear = true, derecho_modificar = true, derecho_eliminar = true;
  bool auxiliar = true;           // edit and delete disabled as an auxiliary table
  bool auxiliar_imprimir = false;  // ... and print too
  std::string tipo_renombrar;     // kind of the rename after an edit; empty: none
  // A table of the data modules refreshed after an accepted edit (when it
  // is open and browsing), so that its looked-up names follow; empty: none.
  std::string tabla_refrescada;
  // More tables refreshed the same way (the fuel records after a pump or
  // payment method is renamed).
  std::vector<std::string> tablas_refrescadas;
  bool prueba_al_editar = true;   // the sample flag is set on an edit too (else on an add only)
  bool marca_prueba = true;       // the sample flag is written at all (else left without a value)
  bool tasa = false;              // a rate catalogue (discounts, taxes)
  bool pregunta_cancelar = true;  // Cancel asks when there are changes
  TEscape escape = TEscape::PreguntaSiCambia;
  bool pregunta_eliminar = true;  // a deletion asks first
  bool pistas_registro = false;  // the record buttons' and the list's hints ("Editar un Registro" ...)
  bool cerrar_sin_eliminar = false;  // No to that question closes the editor (rates always do)
  bool nombre_unico = false;      // a name may not repeat (part families)
  TBanderasEditor banderas;
  QString error_editar;  // "Error al editar Taller."
  QString error_eliminar;
  QString texto_vacia;   // "La base de datos de Talleres está vacía."
};

const TDefinicionCatalogo& Catalogo(TCatalogo catalogo);
// The seven simple catalogues, companies and items, in that order.
const std::vector<TCatalogo>& Catalogos();

// Texts of the catalogue pattern.
inline const QString kPreguntaEliminar = QStringLiteral("¿Desea ELIMINAR el registro actual?");
inline const QString kTituloEliminar = QStringLiteral("Eliminar Registro");
inline const QString kPreguntaCancelar = QStringLiteral("¿Desea cancelar las modificaciones realizadas?");
inline const QString kPreguntaCerrar = QStringLiteral("¿Desea cerrar el diálogo sin guardar los cambios?");
inline const QString kTituloCerrar = QStringLiteral("Cerrar diálogo");
inline const QString kErrorAnadir = QStringLiteral("Error al AÑADIR registro.");
inline const QString kErrorEditar = QStringLiteral("Error al EDITAR registro.");
inline const QString kErrorEliminar = QStringLiteral("Error al ELIMINAR registro.");

}  // namespace catalogos
