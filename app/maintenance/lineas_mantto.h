// The line lists on the pages of the maintenance record editor: labour
// ("Horas Trabajo", HorasRepMantto), parts ("Materiales", RepuMantto) and
// external work ("Trabajos Externos", RepExternaMantto). Each lists the
// lines of the open record (its vehicle and the code its lines are stored
// under, also for a record not yet saved), writes the count and totals into
// its page state, and answers whether a line dialog may open (rights, the
// "vacía" messages). While the record is being deleted the list is
// read-only but still shows its totals.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "app/lists/estado_pagina.h"
#include "app/maintenance/editor_mantenimiento.h"
#include "app/purchasing/linea_material.h"
#include "app/shell/estado_programa.h"

namespace catalogos {
class TFiltroConductores;
}  // namespace catalogos

namespace mantto {

enum class TTipoLineasMantto { ManoObra, Materiales, TrabajoExterno };

// One column of a line grid: its title and how its text is made.
struct TColumnaLinea {
  enum class TClase { Fecha, Texto, Importe, Tasa, Calculado };
  const char* titulo;
  TClase clase;
  const char* campo;          // the stored field (Tasa: the code field)
  const char* tabla = nullptr;  // Tasa: the catalogue ("Descuentos", "Impuestos")
};

struct TDescripcionLineas {
  TTipoLineasMantto tipo;
  const char* tabla;
  const char* rejilla;   // the grid's name ("GridHorasManttoVehi" ...)
  const char* seccion;   // Config.ini section keeping the notes height; null: not kept
  const char* notas;     // the memo field under the grid
  const char* fecha;     // the date the lines are ordered and totalled by
  bool derechos;         // the actions test the user's rights
  QString errorEditar, errorEliminar, vacia;
  std::vector<TColumnaLinea> columnas;
  std::vector<QString> etiquetas;  // the totals' labels, in the order of their sums
};
const TDescripcionLineas& DescripcionLineas(TTipoLineasMantto tipo);

struct TFilaLineaMantto {
  int Codigo = 0;
  QStringList Textos;
  QString Notas;
};

class TListaLineasMantto {
 public:
  // desde, hasta: the maintenance page's date filter (totals only).
  TListaLineasMantto(const calc::CalcContext& ctx, TEditorMantenimiento& editor, TTipoLineasMantto tipo,
                     app::lists::TPageState& estado, QString rutaIni, QDate desde = {}, QDate hasta = {});
  // The maintenance page's read-only detail grid of one record's lines.
  TListaLineasMantto(const calc::CalcContext& ctx, int vehiculo, int registro, TTipoLineasMantto tipo,
                     app::lists::TPageState& estado, QString rutaIni);
  // The page's current record changed (0: none); the lines again.
  void Cambiar(int vehiculo, int registro);

  const TDescripcionLineas& Descripcion() const { return desc_; }
  // Lines, count, totals and actions again.
  void Refrescar();
  const std::vector<TFilaLineaMantto>& Filas() const { return filas_; }
  bool AccionesHabilitadas() const { return !solo_lectura_; }

  // The notes panel height (74 to 150) kept in Config.ini.
  int AlturaNotas() const;
  void MoverNotas(int altura) const;

  // Before a line dialog opens: the right, and for edit and delete a line.
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;

  // The labour list's "Filtro" (BtnFiltro): the personnel filter dialog
  // (`abrir` shows it); accepted, its criteria are saved and become the
  // program's, and the operator list offers the persons they let through.
  // "Eliminar Filtro" (BtnEliminafiltro, enabled while a filter is saved):
  // any company, state and position.
  void FiltrarOperarios(const std::function<void(catalogos::TFiltroConductores&)>& abrir);
  void EliminarFiltroOperarios();

 private:
  void Totales();
  void AplicarFiltroOperarios(const app::shell::TCriteriosPersonal& criterios);

  calc::CalcContext ctx_;
  int vehiculo_, registro_;
  bool solo_lectura_;
  const TDescripcionLineas& desc_;
  app::lists::TPageState& estado_;
  QString ini_;
  QDate desde_, hasta_;
  std::vector<TFilaLineaMantto> filas_;
};

// The material dialog's page code while the parts list has it open to add
// or edit: set on construction, the previous code restored on destruction.
class TPantallaMaterial {
 public:
  TPantallaMaterial(app::shell::TEstadoPrograma& estado, bool activa);
  ~TPantallaMaterial();
  TPantallaMaterial(const TPantallaMaterial&) = delete;
  TPantallaMaterial& operator=(const TPantallaMaterial&) = delete;

 private:
  app::shell::TEstadoPrograma& estado_;
  std::uint8_t anterior_;
};
inline constexpr std::uint8_t kPaginaMaterialMantto = 55;

// What the material dialog stamps on a new parts line of the open record:
// its vehicle and record code, and the record's date (today when none).
purchasing::TDocumentoLinea PadreRepuMantto(const calc::CalcContext& ctx, const TEditorMantenimiento& editor);

// The navigator over a line list (first, prior, next, last): the row a
// button moves to from the current row `actual` (-1: none) among `filas`
// rows, or -1 when it cannot move anywhere (the button is disabled): no
// rows, or First and Prior on the first row, Next and Last on the last.
enum class TMovimientoLinea { Primero, Anterior, Siguiente, Ultimo };
int FilaNavegador(TMovimientoLinea movimiento, int actual, int filas);

}  // namespace mantto
