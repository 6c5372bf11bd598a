// A labour line of an open document ("Horas Trabajo"): the line dialog's
// controller that adds, edits or deletes one line of the kind's labour
// table, writing it at once and journalling it in the document's
// staged-edit session.
//
// Money of a line: the description's labour rule (by default the amount is
// hours x price when both are above 0, else the amount typed); discount,
// base, taxes and total from the discount and tax rates of the chosen codes
// (a missing rate counts 0); nothing rounded.
#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <utility>
#include <vector>

#include "app/kit/lineas.h"

namespace kit {

class TLineaManoObra {
 public:
  // modo: 1 add, 2 edit, 3 delete; linea: the line's CODIGO (2 and 3).
  TLineaManoObra(const calc::CalcContext& ctx, IDocumentoLineas& documento, const TDescripcionLineas& desc, int modo,
                 int linea = 0);

  // Opening: a new line takes the document's date (or today) and the
  // default tax; an edited line is journalled as it is.
  void Mostrar();
  QString Titulo() const { return titulo_; }

  int Operario = 0;
  QString SOperario;
  QDate Fecha;
  double Horas = 0, Precio = 0, Importe = 0;
  int TipoDescuento = 0, TipoImpuesto = 0;
  QString Notas;

  app::shell::TLineMoney Importes() const;
  // Leaving hours or price: amount = hours x price when both are above 0.
  void SalirHorasPrecio();
  // A person picked as operator: the hourly price comes from the person.
  void ElegirOperario(int persona);
  void QuitarOperario();
  bool AceptarHabilitado() const;

  // True when the dialog closes.
  bool Aceptar();
  // Accepts and starts a new line (add mode).
  bool Continuar();
  int Linea() const { return linea_; }

 private:
  std::array<QString, 8> Textos() const;

  calc::CalcContext ctx_;
  IDocumentoLineas& documento_;
  const TDescripcionLineas& desc_;
  int modo_;
  int linea_;
  QString titulo_;
  std::array<QString, 8> cargado_;
  bool operario_cambiado_ = false;
};

// Every person (code, name) by name: the operators a vehicle breakdown's
// and an accident's labour lines offer.
std::vector<std::pair<int, QString>> TodasLasPersonas(const calc::CalcContext& ctx);

}  // namespace kit
