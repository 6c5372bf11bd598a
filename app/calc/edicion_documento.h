// The editing session of one open document with child lines (a breakdown
// with its parts, labour and external work; a maintenance; a tool
// allotment ...): the staged journal of its lines and the Accept and Cancel
// that commit or undo them.
//
// The line editors write the lines straight into the shared line tables
// while the document is open, flagging each line (ACCION "A", "M", "E" or
// "R", MODIFICADO and the old article and quantity) and journalling it here
// first: a full copy of the line, as it was, in the line table's journal of
// the local database. The session remembers which journal rows are its own
// (and the line each copies), so two editors, or two workstations, never
// touch each other's rows.
//
// Accept computes each part line's stock and issue effect once, from the
// line as it was when the document was opened (its first journal row; none
// when that row is an addition) to the line at Accept (the stored line when
// it is taken from the warehouse, else none), whatever happened in between;
// it applies the stock changes, rebuilds the issue rows of every (article,
// document) pair touched and clears the flags of the lines it journalled,
// all in one transaction of the main database; the journal rows go after
// the commit. A failure rolls everything back and keeps the journal.
//
// Cancel puts each journalled line back from its first journal row, its
// flags cleared: an addition is deleted, a modified or renewed line gets
// its journalled values again (a renewal leaves the fields it wrote on the
// copy only, TTablaLineas::campos_renovacion, as the line has them), a
// deleted line is appended again (where a part line's own code keys its
// issue rows, they follow the code the line gets); all in one transaction.
//
// Only the lines the session journalled have their flags cleared, never
// the document's other lines: two workstations adding a document each may
// expect the same code for it, and each one's lines stay staged until its
// own Accept or Cancel.
#pragma once

#include <QString>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/calc/documentos_lineas.h"

namespace calc {

// The one-letter line flags (ACCION).
enum class TAccionLinea : int { Anadir = 1, Modificar = 2, Eliminar = 3, Renovar = 4 };

// Accept failed: nothing was written; the text is the editor's message.
class EErrorAceptar : public std::runtime_error {
 public:
  EErrorAceptar(const std::string& texto, std::string causa)
      : std::runtime_error(texto), causa_(std::move(causa)) {}
  // The underlying error, for the error log.
  const std::string& Causa() const { return causa_; }

 private:
  std::string causa_;
};

// The part-line editors' warehouse choice is enabled exactly when the
// warehouse is in use.
inline bool DescontarAlmacenHabilitado(const CalcContext& ctx) { return ctx.Config().Almacen_Repu; }

// The check before a warehouse part line is saved (modo 1 add, 2 edit):
// the message for the editor ("Atención"), empty when the line may be
// saved. Adding: the quantity must be above 0 and within what the session
// leaves available; editing: an increase must be within the article's
// warehouse quantity.
QString ComprobarCantidadPieza(int modo, double cantidad, double cantidad_old, double disponible,
                               double existencias);

class TEdicionDocumento {
 public:
  // nuevo: the document is being added (Accept's failure text says so).
  TEdicionDocumento(const CalcContext& ctx, const TTipoDocumento& tipo, int documento, bool nuevo);
  TEdicionDocumento(const TEdicionDocumento&) = delete;
  TEdicionDocumento& operator=(const TEdicionDocumento&) = delete;

  const TTipoDocumento& Tipo() const { return tipo_; }
  int Documento() const { return documento_; }
  // The document's code once a new document got it.
  void FijarDocumento(int documento) { documento_ = documento; }

  // Journals line `linea` of `tabla` as it is stored now: ACCION from the
  // action (any other value keeps the line's own), the modified flag and
  // the old article and quantity on journals that keep them; a tyre record
  // (journal AuxRuedas) also the substitution data of its vehicle. Called
  // before a line is modified or deleted and after it is added.
  void AnotarLinea(const TTablaLineas& tabla, int linea, int accion, bool modificado = false, int codigo_old = 0,
                   double cantidad_old = 0);
  void AnotarLinea(const TTablaLineas& tabla, int linea, TAccionLinea accion, bool modificado = false,
                   int codigo_old = 0, double cantidad_old = 0) {
    AnotarLinea(tabla, linea, static_cast<int>(accion), modificado, codigo_old, cantidad_old);
  }
  // Something was journalled: the document has staged changes.
  bool HayCambios() const { return !asientos_.empty(); }

  // A line the session journalled: its table, its code and the action of
  // its first journal row ('A' for a line the session added).
  struct TLineaAnotada {
    const TTablaLineas* tabla;
    int linea;
    char accion;
    int fila_diario;  // CODIGO of that first journal row
  };
  // Each journalled line once, table by table, in journal order.
  std::vector<TLineaAnotada> LineasAnotadas() const;

  // The article's stock as the part-line editors must see it while the
  // document is open: the warehouse quantity less what the session's lines
  // will issue at Accept (plus what they will return).
  double StockDisponibleArticulo(int articulo) const;

  // Commits the staged lines (see above); the tables written. An article
  // the document issues that would be left below zero (checked under the
  // article's lock, another workstation may have taken the units since
  // the line was typed) refuses the whole Accept: nothing is written, the
  // journal stays, and the error carries "La Cantidad es mayor que las
  // existencias" and the article.
  TTablasEscritas Aceptar();
  // Undoes them (see above); the tables written.
  TTablasEscritas Cancelar();

  // The document's own steps inside Accept's transaction: before the part
  // lines are read (the document row itself, a new document's final code
  // through FijarDocumento) and right after the stock pass (counters, next
  // due ...; tests inject failures here).
  std::function<void()> AntesDelStock;
  std::function<void()> TrasPasoStock;
  // Cancel appended a deleted line again under a new code (viejo -> nuevo):
  // rows elsewhere keyed by the line's own code follow it (same transaction).
  std::function<void(const TTablaLineas& tabla, int viejo, int nuevo)> LineaRepuesta;

 private:
  void ComprobarExistencias(int articulo) const;

  struct TAsiento {
    const TTablaLineas* tabla;
    int fila_diario;  // CODIGO of the journal row
    int linea;        // CODIGO of the line it copies
    char accion;
  };
  // A part line's warehouse state: article, quantity, issue key.
  struct TEstadoPieza {
    bool hay = false;
    int articulo = 0;
    double cantidad = 0;
    int clave = 0;
  };
  struct TEfecto {
    int linea;
    TEstadoPieza antes, ahora;
  };

  // The first journal row of each line of a table, in journal order.
  std::vector<const TAsiento*> PrimerosAsientos(const TTablaLineas& tabla) const;
  std::vector<TEfecto> EfectosPiezas() const;
  // Clears the flags of the lines of `tabla` this session journalled.
  void LimpiarMarcas(const TTablaLineas& tabla) const;
  // Puts a line back from its first journal row (Cancel).
  void Restaurar(const TTablaLineas& tabla, TTabla& detalle, const TAsiento& asiento) const;
  void BorrarDiario();

  CalcContext ctx_;
  const TTipoDocumento& tipo_;
  int documento_;
  bool nuevo_;
  std::vector<TAsiento> asientos_;
};

// The code of a new document with staged lines. Its editor reserves the
// document table's next code when it opens (ReservarCodigo: the table's
// last auto-increment value + 1) and every staged row is written under it.
// At Accept the document row is posted inside Accept's transaction and the
// engine hands out the code; when that is not the reserved one (another
// workstation added a document meanwhile), ReclaveDocumentoNuevo moves the
// rows this session added (its owner's, under the reserved code; another
// workstation's rows staged for the same owner stay) to the given code in
// the same transaction, rebuilds the issue rows the
// other document's Accept built from them under the shared code, and points
// the editing session at the new code.
int ReservarCodigo(const CalcContext& ctx, const std::string& tabla);

// The rows of the document's owner: its column in the kind's line tables,
// and where a table names it otherwise, that table's column.
struct TFilasPropietario {
  std::string columna;
  int codigo = 0;
  std::map<std::string, std::string> columnas_propias = {};
  const std::string& Columna(const std::string& tabla) const {
    const auto it = columnas_propias.find(tabla);
    return it == columnas_propias.end() ? columna : it->second;
  }
};

// The code the document keeps (dado); the tables written.
TTablasEscritas ReclaveDocumentoNuevo(const CalcContext& ctx, TEdicionDocumento& edicion, int reservado, int dado,
                                      const TFilasPropietario& propietario);

}  // namespace calc
